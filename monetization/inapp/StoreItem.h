#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Delegate.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"

namespace Modules::General::InAppPurchase {

enum class StoreItemType : int { None = 0, Consumable = 1, NonConsumable = 2, Subscription = 3 };
enum class StoreItemStatus : int { None = 0, Actual = 1, Outdated = 2, Invalid = 3 };

inline std::span<const engine::EnumEntry<StoreItemType>> EnumNames(StoreItemType) {
    using T = StoreItemType;
    static constexpr engine::EnumEntry<T> names[] = {{T::None, "None"},
                                                     {T::Consumable, "Consumable"},
                                                     {T::NonConsumable, "NonConsumable"},
                                                     {T::Subscription, "Subscription"}};
    return names;
}
inline std::span<const engine::EnumEntry<StoreItemStatus>> EnumNames(StoreItemStatus) {
    using S = StoreItemStatus;
    static constexpr engine::EnumEntry<S> names[] = {
        {S::None, "None"}, {S::Actual, "Actual"}, {S::Outdated, "Outdated"}, {S::Invalid, "Invalid"}};
    return names;
}

class PurchaseItemResult;

// One product of the catalogue. The store's texts are asked for on first
// read and kept until the next product answer. Subclasses hear the data,
// purchase and restore answers through the three virtual hooks.
class StoreItem : public std::enable_shared_from_this<StoreItem> {
public:
    static constexpr const char* TierPriceErrorText = "Failed to get price from tier.";

    // A missing identifier or product id throws ArgumentNullException naming it.
    StoreItem(std::optional<std::string> identifier, std::optional<std::string> productId, int tier,
              StoreItemType itemType);
    virtual ~StoreItem() = default;
    StoreItem(const StoreItem&) = delete;
    StoreItem& operator=(const StoreItem&) = delete;

    const std::string& Identifier() const { return identifier_; }
    const std::string& ProductId() const { return productId_; }
    StoreItemType ItemType() const { return itemType_; }
    StoreItemStatus Status() const { return status_; }
    void SetStatus(StoreItemStatus status) { status_ = status; }
    int Tier() const { return tier_; }
    float TierPrice() const { return tierPrice_; }

    const std::string& Title() const;
    const std::string& Description() const;
    const std::string& LocalizedPrice() const;
    const std::string& RealPrice() const;
    const std::string& CurrencyCode() const;
    const std::string& CountryCode() const;
    void ResetCachedValues();

    engine::Event<> DataReceived;
    engine::Event<const PurchaseItemResult&> PurchaseComplete;
    engine::Event<const PurchaseItemResult&> PurchaseRestored;

    bool IsConsumable() const { return itemType_ == StoreItemType::Consumable; }
    bool IsNonConsumable() const { return itemType_ == StoreItemType::NonConsumable; }
    bool IsSubscription() const { return itemType_ == StoreItemType::Subscription; }
    bool IsPriceActual() const { return status_ == StoreItemStatus::Actual; }
    bool IsIdentifierEqualsTo(std::string_view identifier) const { return identifier_ == identifier; }
    bool IsProductIdEqualsTo(std::string_view productId) const { return productId_ == productId; }

    // Hands this item to the single StoreManager's PurchaseItem.
    void Purchase(engine::Action<const PurchaseItemResult&> callback);

    // Called by the manager: the hook first, then the event.
    void InvokeDataReceived();
    void InvokePurchaseComplete(const PurchaseItemResult& result);
    void InvokePurchaseRestored(const PurchaseItemResult& result);

    // The US dollar price of a price tier; an unknown tier logs
    // TierPriceErrorText and gives 999.99.
    static float GetTierPrice(int tier);
    // KXStoreSettings::InappBundlePrefix followed by the Android id.
    static std::string SelectProductId(const std::string& iosProductId, const std::string& androidProductId);

protected:
    virtual void OnDataReceived() {}
    virtual void OnPurchaseComplete(const PurchaseItemResult&) {}
    virtual void OnPurchaseRestored(const PurchaseItemResult&) {}

private:
    const std::string& Cached(std::optional<std::string>& slot, std::string (*ask)(const std::string&)) const;

    std::string identifier_;
    std::string productId_;
    StoreItemType itemType_ = StoreItemType::None;
    StoreItemStatus status_ = StoreItemStatus::None;
    int tier_ = 0;
    float tierPrice_ = 0;
    mutable std::optional<std::string> title_, description_, localizedPrice_, realPrice_, currencyCode_, countryCode_;
};

using StoreItemPtr = std::shared_ptr<StoreItem>;

}  // namespace Modules::General::InAppPurchase
