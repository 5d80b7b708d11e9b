#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "monetization/PurchaseCallbackInfo.h"
#include "platform/core/AtomicEvent.h"

// The bridge to the native library set's store. Outgoing operations reach
// the native store class by method name; no store answers them on this
// platform, so product texts are empty, the yes/no queries true, and
// purchases and restores get no answer. The native answers come in through
// the static entry points and are raised as events, which any thread may
// join and leave; they are raised on the thread that calls the entry point.
// Purchase successes are taken as the native side reports them: no
// receipt or signature is checked here.
class KXStoreManager {
public:
    static constexpr const char* DEVELOPER_PAYLOAD_FIELD_AF_ID = "appsflyer_id";
    static constexpr const char* DEVELOPER_PAYLOAD_FIELD_AD_ID = "advertising_id";
    static constexpr const char* DEVELOPER_PAYLOAD_APP_VERSION = "app_version";
    static constexpr const char* DEVELOPER_PAYLOAD_OS_VERSION = "os_version";

    using KXStoreManagerProductDelegate = void (*)(const char* productID, bool isValidProduct);
    using KXStoreManagerPurchaseSuccessDelegate = void (*)(KXPurchaseCallbackInfo info);
    using KXStoreManagerPurchaseFailedDelegate = void (*)(const char* productID, const char* rewardID);
    using KXStoreManagerRestoreDelegate = void (*)(bool status);

    KXStoreManager() = delete;

    static engine::AtomicEvent<const std::string&, bool> OnReceiveProduct;
    static engine::AtomicEvent<const PurchaseCallbackInfo&> OnPurchaseSuccessful;
    static engine::AtomicEvent<const std::string&, const std::string&> OnPurchaseFailed;
    static engine::AtomicEvent<bool> OnRestoreComplete;
    static engine::AtomicEvent<> OnAllProductsReceived;
    static engine::AtomicEvent<bool> OnHistoryLoaded;

    // Once: asks for the device id and marks the bridge ready.
    static void Initialize();
    static bool IsInitialized();
    static const std::optional<std::string>& DeviceId();
    static int InAppsToInitCount();

    // Waits for the network when offline.
    static void RequestProducts(const std::vector<std::string>& productIDs);
    static void SetConsumableProducts(const std::vector<std::string>& productIDs);
    static void SetSubscriptions(const std::vector<std::string>& productIDs);
    // Sent to the native side as one JSON object of the pairs.
    static void SetPurchaseDeveloperPayload(const std::map<std::string, std::string>& payload);
    static void PurchaseProduct(const std::string& productID, const std::optional<std::string>& rewardID);
    static void RestorePurchases();
    static bool IsAvailableProduct(const std::string& productID);
    static bool CanMakePurchase();
    static bool IsPurchaseHistorySupported();
    static std::string LocalizedPriceProduct(const std::string& productID);
    static std::string PriceCurrencyCodeProduct(const std::string& productID);
    static std::string CountryCodeProduct(const std::string& productID);
    static std::string LocalizedTitleProduct(const std::string& productID);
    static std::string LocalizedDescriptionProduct(const std::string& productID);
    static std::string RealPriceProduct(const std::string& productID);

    // Native entry points.
    static void ReceiveProduct(const char* productID, bool isValidProduct);
    static void PurchaseSuccessful(KXPurchaseCallbackInfo nativePurchaseInfo);
    static void PurchaseSuccessfulAndroid(const char* productID, const char* rewardID, int transactionState,
                                          int reserved);
    static void PurchaseFailed(const char* productID, const char* rewardID);
    static void RestoreComplete(bool isSuccessful);
    static void HistoryLoaded(bool isSuccessful);
};
