/*
 * Implements a catalogue product: its fixed identity and tier price, its lazily fetched store
 * texts, and the notifications sent when answers arrive. Text getters go through Cached, which
 * asks KXStoreManager by product id, and ResetCachedValues makes the next read ask again. Purchase
 * passes the item on to StoreManager, which later comes back through the Invoke methods.
 */
#include "monetization/inapp/StoreItem.h"

#include "monetization/KXStoreManager.h"
#include "monetization/inapp/KXStoreSettings.h"
#include "monetization/inapp/PurchaseItemResult.h"
#include "monetization/inapp/StoreManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"

namespace Modules::General::InAppPurchase {

namespace {

// Tiers 51 to 87; 0 marks the tier without a price.
constexpr float kHighTiers[] = {
    54.99f,  59.99f,  64.99f,  69.99f,  74.99f,  79.99f,  84.99f,  89.99f,  94.99f,  99.99f,  109.99f, 119.99f, 124.99f,
    129.99f, 139.99f, 149.99f, 159.99f, 169.99f, 174.99f, 179.99f, 189.99f, 199.99f, 209.99f, 219.99f, 229.99f, 0.0f,
    239.99f, 249.99f, 299.99f, 399.99f, 449.99f, 499.99f, 599.99f, 699.99f, 799.99f, 899.99f, 999.99f};
// Tier 51 is index 0 of the table, so the two must be changed together.
constexpr int kFirstHighTier = 51;
constexpr float kUnknownTierPrice = 999.99f;

// Checks the value inside the initializer list, so a missing one throws before the object exists.
// Empty text passes; only an absent value is refused.
std::string Required(std::optional<std::string> value, const char* name) {
    if (!value) throw engine::ArgumentNullException(name);
    return std::move(*value);
}

}  // namespace

StoreItem::StoreItem(std::optional<std::string> identifier, std::optional<std::string> productId, int tier,
                     StoreItemType itemType)
    : identifier_(Required(std::move(identifier), "identifier")),
      productId_(Required(std::move(productId), "productId")),
      itemType_(itemType),
      tier_(tier),
      tierPrice_(GetTierPrice(tier)) {}

// An empty answer is kept as well, because the test is whether the slot is filled, not whether the
// text is. The returned reference points into the slot and must not be held across
// ResetCachedValues.
const std::string& StoreItem::Cached(std::optional<std::string>& slot, std::string (*ask)(const std::string&)) const {
    if (!slot) slot = ask(productId_);
    return *slot;
}

const std::string& StoreItem::Title() const { return Cached(title_, &KXStoreManager::LocalizedTitleProduct); }
const std::string& StoreItem::Description() const {
    return Cached(description_, &KXStoreManager::LocalizedDescriptionProduct);
}
const std::string& StoreItem::LocalizedPrice() const {
    return Cached(localizedPrice_, &KXStoreManager::LocalizedPriceProduct);
}
const std::string& StoreItem::RealPrice() const { return Cached(realPrice_, &KXStoreManager::RealPriceProduct); }
const std::string& StoreItem::CurrencyCode() const {
    return Cached(currencyCode_, &KXStoreManager::PriceCurrencyCodeProduct);
}
const std::string& StoreItem::CountryCode() const { return Cached(countryCode_, &KXStoreManager::CountryCodeProduct); }

void StoreItem::ResetCachedValues() {
    title_.reset();
    description_.reset();
    localizedPrice_.reset();
    realPrice_.reset();
    currencyCode_.reset();
    countryCode_.reset();
}

void StoreItem::Purchase(engine::Action<const PurchaseItemResult&> callback) {
    // An item not owned by a shared_ptr locks to null here, and PurchaseItem then throws
    // ArgumentNullException.
    StoreManager::Instance().PurchaseItem(weak_from_this().lock(), std::move(callback));
}

void StoreItem::InvokeDataReceived() {
    OnDataReceived();
    DataReceived();
}

void StoreItem::InvokePurchaseComplete(const PurchaseItemResult& result) {
    OnPurchaseComplete(result);
    PurchaseComplete(result);
}

void StoreItem::InvokePurchaseRestored(const PurchaseItemResult& result) {
    OnPurchaseRestored(result);
    PurchaseRestored(result);
}

float StoreItem::GetTierPrice(int tier) {
    if (tier < 1) return 0.0f;
    // Low tiers follow a formula: tier 1 gives 0.99 and tier 50 gives 49.99.
    if (tier < kFirstHighTier) return static_cast<float>(tier) - 0.01f;
    const int index = tier - kFirstHighTier;
    // Tier 51 maps to index 0 and 54.99, tier 87 to index 36 and 999.99. Tier 76 lands on the 0 at
    // index 25 and tier 88 runs past the end, so both fall through to the error.
    if (index < static_cast<int>(std::size(kHighTiers)) && kHighTiers[index] > 0.0f) return kHighTiers[index];
    engine::Debug::LogError(TierPriceErrorText);
    // This equals the price of tier 87, so the number alone does not show that the tier was
    // unknown.
    return kUnknownTierPrice;
}

// The first parameter, the iOS id, is ignored. With the application identifier "com.example.app",
// the Android id "coins" becomes "com.example.app.iap.coins".
std::string StoreItem::SelectProductId(const std::string&, const std::string& androidProductId) {
    return KXStoreSettings::InappBundlePrefix() + androidProductId;
}

}  // namespace Modules::General::InAppPurchase
