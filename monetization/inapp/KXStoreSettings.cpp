/*
 * Turns the configured catalogue entries into shared StoreItem objects and answers questions about
 * them. StoreItems builds the list on first use and the subscription filters draw on it, while the
 * lookups by subscription type start from the raw entries. Because the list is cached, entries
 * changed after the first read do not show up in it until the static state is reset.
 */
#include "monetization/inapp/KXStoreSettings.h"

#include <optional>

#include "platform/core/Application.h"
#include "platform/core/StaticState.h"
#include "platform/resources/SettingsRegistry.h"

namespace Modules::General::InAppPurchase {

ENGINE_REGISTER_SETTINGS(KXStoreSettings);

namespace {

// The reset hook is registered on the first call and empties the optional, so the next StoreItems
// call builds the list anew.
std::optional<std::vector<StoreItemPtr>>& cache() {
    static std::optional<std::vector<StoreItemPtr>> items;
    static engine::StaticReset reset{"KXStoreSettings", [] { items.reset(); }};
    return items;
}

}  // namespace

const std::vector<StoreItemPtr>& KXStoreSettings::StoreItems() {
    auto& items = cache();
    if (!items) {
        items.emplace();
        for (const auto& entry : Instance().storeItemsSettings) {
            // Such an entry yields no item, yet GetStoreItemSubscriptionType still finds it, since
            // that reads the entries themselves.
            if (entry.androidProductId.empty()) continue;
            items->push_back(std::make_shared<StoreItem>(
                entry.storeItemId, StoreItem::SelectProductId(entry.iosProductId, entry.androidProductId),
                entry.priceTier, entry.itemType));
        }
    }
    return *items;
}

// The vector is new on each call but shares its items with the cache, so a status set through one
// is seen through the other.
std::vector<StoreItemPtr> KXStoreSettings::SubscriptionItems() {
    std::vector<StoreItemPtr> out;
    for (const auto& item : StoreItems()) {
        if (item->IsSubscription()) out.push_back(item);
    }
    return out;
}

std::vector<StoreItemPtr> KXStoreSettings::NonSubscriptionItems() {
    std::vector<StoreItemPtr> out;
    for (const auto& item : StoreItems()) {
        if (!item->IsSubscription()) out.push_back(item);
    }
    return out;
}

// These are full product ids, prefix included, not the storeItemId values.
std::vector<std::string> KXStoreSettings::SubscriptionStoreItemsIDs() {
    std::vector<std::string> out;
    for (const auto& item : SubscriptionItems()) out.push_back(item->ProductId());
    return out;
}

std::string KXStoreSettings::InappBundlePrefix() { return engine::Application::identifier() + ".iap."; }

StoreItemPtr KXStoreSettings::GetSubscriptionStoreItem(SubscriptionType type) {
    for (const auto& entry : Instance().storeItemsSettings) {
        if (entry.subscriptionType != type) continue;
        // The first entry of the type decides. If it produced no item, or its itemType is not
        // Subscription, the answer is null and later entries of the same type are not tried.
        for (const auto& item : SubscriptionItems()) {
            if (item->Identifier() == entry.storeItemId) return item;
        }
        return nullptr;
    }
    return nullptr;
}

KXStoreSettings::SubscriptionType KXStoreSettings::GetStoreItemSubscriptionType(const std::string& storeItemId) {
    for (const auto& entry : Instance().storeItemsSettings) {
        if (entry.storeItemId == storeItemId) return entry.subscriptionType;
    }
    return SubscriptionType::None;
}

}  // namespace Modules::General::InAppPurchase
