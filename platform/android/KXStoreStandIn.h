#pragma once
#include <string>

namespace engine::android {

// The desktop stand-in of the native library set's store, registered as the
// built-in Java class KXToolset::StoreClass. Every call is recorded in the
// JavaCallLog. No real store is attached:
// - "KXStoreManagerRegisterCallbacks"(onProduct, onPurchaseSuccess,
//   onPurchaseFailed, onRestore) keeps the four callback proxies the store
//   answers through: onProduct(String productId, boolean valid),
//   onPurchaseSuccess(String productId, String rewardId, int
//   transactionState, int 0), onPurchaseFailed(String productId, String
//   rewardId), onRestore(boolean success).
// - "KXStoreManagerPurchaseProduct"(String productId, String rewardId)
//   answers from the next frame on: as the user cancelling (onPurchaseFailed
//   with the same two texts), or, for a product scripted to sell, as a
//   completed purchase (transaction state 1, purchased).
// - Product requests ("KXStoreManagerRequestProducts"(String[])) answer
//   from the next frame: onProduct(id, true) per id, false for a product
//   scripted as unknown.
// - "KXStoreManagerRestorePurchases"() answers from the next frame: a
//   restored purchase (transaction state 3) per product scripted as owned,
//   then onRestore(true); with none owned, onRestore(false).
// - "KXStoreManagerSetConsumableProducts"(String[]),
//   "KXStoreManagerSetSubscriptions"(String[]) and
//   "KXStoreManagerSetDeveloperPayload"(String json) only note what was set.
// - "KXStoreManagerIsAvailableProduct"(String), "KXStoreManagerCanMakePurchase"()
//   and "KXStoreManagerIsPurchaseHistorySupported"() answer true; the product
//   texts (price, currency code, title, description, real price; each taking
//   the product id) answer the empty text.
class KXStoreStandIn {
public:
    static constexpr const char* RegisterCallbacks = "KXStoreManagerRegisterCallbacks";
    static constexpr const char* RequestProducts = "KXStoreManagerRequestProducts";
    static constexpr const char* SetConsumableProducts = "KXStoreManagerSetConsumableProducts";
    static constexpr const char* SetSubscriptions = "KXStoreManagerSetSubscriptions";
    static constexpr const char* SetDeveloperPayload = "KXStoreManagerSetDeveloperPayload";
    static constexpr const char* PurchaseProduct = "KXStoreManagerPurchaseProduct";
    static constexpr const char* IsAvailableProduct = "KXStoreManagerIsAvailableProduct";
    static constexpr const char* LocalizedPriceProduct = "KXStoreManagerLocalizedPriceProduct";
    static constexpr const char* PriceCurrencyCodeProduct = "KXStoreManagerPriceCurrencyCodeProduct";
    static constexpr const char* LocalizedTitleProduct = "KXStoreManagerLocalizedTitleProduct";
    static constexpr const char* LocalizedDescriptionProduct = "KXStoreManagerLocalizedDescriptionProduct";
    static constexpr const char* RealPriceProduct = "KXStoreManagerRealPriceProduct";
    static constexpr const char* RestorePurchases = "KXStoreManagerRestorePurchases";
    static constexpr const char* CanMakePurchase = "KXStoreManagerCanMakePurchase";
    static constexpr const char* IsPurchaseHistorySupported = "KXStoreManagerIsPurchaseHistorySupported";

    // The transaction state a completed purchase reports.
    static constexpr int kPurchased = 1;
    // The transaction state a restored purchase reports.
    static constexpr int kRestored = 3;

    enum class PurchaseAnswer { Cancel, Purchase };
    // How purchases of a product are answered until the static state is
    // reset; unscripted products are cancelled.
    static void ScriptPurchase(std::string productId, PurchaseAnswer answer);
    // Product requests answer this one as not valid.
    static void ScriptUnknownProduct(std::string productId);
    // Restores give this one back, in the order scripted.
    static void ScriptOwned(std::string productId);
};

}  // namespace engine::android
