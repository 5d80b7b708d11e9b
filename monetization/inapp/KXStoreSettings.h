/*
 * Describes the store catalogue as serialized settings: a list of entries, each pairing a store
 * item id with its platform product ids, price tier and kinds. The Fields templates expose the
 * values to a visitor by name, and the static functions read the singleton and serve ready-made
 * items or lookups. EnumNames supplies the text for the subscription periods.
 */
#pragma once
#include <span>
#include <string>
#include <vector>

#include "framework/ScriptableSingleton.h"
#include "monetization/inapp/StoreItem.h"
#include "platform/core/EnumNames.h"

namespace Modules::General::InAppPurchase {

// The store catalogue as the editor sets it (resources/KXStoreSettings).
struct KXStoreSettings : ScriptableSingleton<KXStoreSettings> {
    enum class SubscriptionType : int { None = 0, Weekly = 1, Monthly = 2, Yearly = 3 };

    // One catalogue row. itemType and subscriptionType are set separately, and
    // GetSubscriptionStoreItem needs both: the matching period and an itemType of Subscription.
    struct StoreItemsSettings {
        std::string storeItemId;
        std::string iosProductId;
        std::string androidProductId;
        int priceTier = 0;
        StoreItemType itemType = StoreItemType::None;
        SubscriptionType subscriptionType = SubscriptionType::None;

        template <class V>
        void Fields(V& v) {
            v("storeItemId", storeItemId);
            v("iosProductId", iosProductId);
            v("androidProductId", androidProductId);
            v("priceTier", priceTier);
            v("itemType", itemType);
            v("subscriptionType", subscriptionType);
        }
    };

    std::string iTunesAppId;
    std::vector<StoreItemsSettings> storeItemsSettings;

    template <class V>
    void Fields(V& v) {
        v("iTunesAppId", iTunesAppId);
        v("storeItemsSettings", storeItemsSettings);
    }

    // Built once from the entries with an Android product id, then kept for
    // the process.
    static const std::vector<StoreItemPtr>& StoreItems();
    static std::vector<StoreItemPtr> SubscriptionItems();
    // Everything whose type is not Subscription, which includes items left at None.
    static std::vector<StoreItemPtr> NonSubscriptionItems();
    static std::vector<std::string> SubscriptionStoreItemsIDs();
    // The application identifier followed by ".iap.".
    static std::string InappBundlePrefix();
    // Null when no entry has that type.
    static StoreItemPtr GetSubscriptionStoreItem(SubscriptionType type);
    // An unknown id gives None, the same answer as an entry without a period.
    static SubscriptionType GetStoreItemSubscriptionType(const std::string& storeItemId);
    static const std::string& ITunesAppId() { return Instance().iTunesAppId; }
};

// The unnamed argument only selects the overload by its type; its value is not read.
inline std::span<const engine::EnumEntry<KXStoreSettings::SubscriptionType>> EnumNames(
    KXStoreSettings::SubscriptionType) {
    using S = KXStoreSettings::SubscriptionType;
    // Static storage keeps the returned span valid after the function returns.
    static constexpr engine::EnumEntry<S> names[] = {
        {S::None, "None"}, {S::Weekly, "Weekly"}, {S::Monthly, "Monthly"}, {S::Yearly, "Yearly"}};
    return names;
}

}  // namespace Modules::General::InAppPurchase
