/*
 * Forwards store operations to the native class by method name and turns its answers into events.
 * The outgoing operations call Initialize first, so the callbacks are registered before a request
 * can be answered, and callers need no set-up of their own. Answers arrive through the registered
 * proxies, which call the static entry points, and these copy the texts and raise the events. A
 * product request also sets a countdown that ReceiveProduct lowers to find the last answer. The
 * flag, countdown and device id are static and are reset together with the event listeners.
 */
#include "monetization/KXStoreManager.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "framework/device/DeviceInfo.h"
#include "framework/native/KXAndroidJavaCallback.h"
#include "framework/native/KXAndroidJavaSingletone.h"
#include "framework/networking/ReachabilityHandler.h"
#include "platform/core/StaticState.h"

engine::AtomicEvent<const std::string&, bool> KXStoreManager::OnReceiveProduct;
engine::AtomicEvent<const PurchaseCallbackInfo&> KXStoreManager::OnPurchaseSuccessful;
engine::AtomicEvent<const std::string&, const std::string&> KXStoreManager::OnPurchaseFailed;
engine::AtomicEvent<bool> KXStoreManager::OnRestoreComplete;
engine::AtomicEvent<> KXStoreManager::OnAllProductsReceived;
engine::AtomicEvent<bool> KXStoreManager::OnHistoryLoaded;

namespace {

using Native = KXAndroidJavaSingletone<KXStoreManager>;

// Shared by the whole bridge. isInitialized says only that Initialize has run, not that the store
// has answered.
struct Statics {
    bool isInitialized = false;
    // Counted down by the native side's answers, which may come on its own thread.
    std::atomic<int> inAppsToInitCount = 0;
    // Has no value until the device id request calls back, which may be after Initialize returns.
    std::optional<std::string> deviceId;
};

Statics& statics() {
    static Statics s;
    return s;
}

// Clearing the flag makes the next operation register the callbacks and ask for the device id
// again.
engine::StaticReset reset_{"KXStoreManager", [] {
                               Statics& s = statics();
                               s.isInitialized = false;
                               s.inAppsToInitCount = 0;
                               s.deviceId.reset();
                               KXStoreManager::OnReceiveProduct.Clear();
                               KXStoreManager::OnPurchaseSuccessful.Clear();
                               KXStoreManager::OnPurchaseFailed.Clear();
                               KXStoreManager::OnRestoreComplete.Clear();
                               KXStoreManager::OnAllProductsReceived.Clear();
                               KXStoreManager::OnHistoryLoaded.Clear();
                           }};

// Building a std::string from a null pointer is undefined, so null native text becomes an empty
// string.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// The countdown is set before the native call, since answers may come on another thread before
// that call returns. It replaces what was left of an earlier request and does not add to it. An
// empty list sets it to 0 and so brings no OnAllProductsReceived by itself.
void SendProductRequest(const std::vector<std::string>& productIDs) {
    statics().inAppsToInitCount = static_cast<int>(productIDs.size());
    Native::CallStatic("KXStoreManagerRequestProducts", engine::android::JavaStringArray(productIDs));
}

void NotifyPurchaseSuccessful(const PurchaseCallbackInfo& info) { KXStoreManager::OnPurchaseSuccessful(info); }

}  // namespace

void KXStoreManager::Initialize() {
    Statics& s = statics();
    if (s.isInitialized) return;
    DeviceInfo::RequestDeviceId([](const std::string& id) { statics().deviceId = id; });
    // Set before the callbacks are registered, so a nested call to Initialize during registration
    // returns at once.
    s.isInitialized = true;
    // The native store answers on its own thread; the game hears it on the main thread.
    Native::CallStatic("KXStoreManagerRegisterCallbacks",
                       KXAndroidJavaCallback::ProxyCallback<std::string, bool>(
                           [](std::string id, bool valid) { ReceiveProduct(id.c_str(), valid); }, 0),
                       KXAndroidJavaCallback::ProxyCallback<std::string, std::string, int, int>(
                           [](std::string id, std::string reward, int state, int reserved) {
                               // The lambda owns its strings, so these pointers stay valid until
                               // the event handlers have returned.
                               PurchaseSuccessfulAndroid(id.c_str(), reward.c_str(), state, reserved);
                           },
                           0),
                       KXAndroidJavaCallback::ProxyCallback<std::string, std::string>(
                           [](std::string id, std::string reward) { PurchaseFailed(id.c_str(), reward.c_str()); }, 0),
                       KXAndroidJavaCallback::ProxyCallback<bool>([](bool ok) { RestoreComplete(ok); }, 0));
}

bool KXStoreManager::IsInitialized() { return statics().isInitialized; }
const std::optional<std::string>& KXStoreManager::DeviceId() { return statics().deviceId; }
int KXStoreManager::InAppsToInitCount() { return statics().inAppsToInitCount; }

// Sends at once when there is a network, otherwise leaves a handler that sends on the first
// reachable status. The handler holds its own copy of the ids, because the caller's list may be
// gone by then.
void KXStoreManager::RequestProducts(const std::vector<std::string>& productIDs) {
    Initialize();
    using Modules::Networking::NetworkStatus;
    auto& reachability = Modules::Networking::ReachabilityHandler::Instance();
    if (reachability.NetworkStatus() != NetworkStatus::NotReachable) return SendProductRequest(productIDs);
    // Each offline request waits for the network by itself, once.
    auto handler = std::make_shared<engine::Action<NetworkStatus>>();
    *handler = [productIDs, handler](NetworkStatus status) {
        // Still offline: stay subscribed and wait for the next change.
        if (status == NetworkStatus::NotReachable) return;
        SendProductRequest(productIDs);
        // Must come before the handler is emptied, because Remove needs it to know which
        // subscription to drop.
        Modules::Networking::ReachabilityHandler::Instance().NetworkReachabilityStatusChanged.Remove(*handler);
        *handler = nullptr;  // breaks the handler's hold on itself
    };
    reachability.NetworkReachabilityStatusChanged.Add(*handler);
}

void KXStoreManager::SetConsumableProducts(const std::vector<std::string>& productIDs) {
    Initialize();
    Native::CallStatic("KXStoreManagerSetConsumableProducts", engine::android::JavaStringArray(productIDs));
}

void KXStoreManager::SetSubscriptions(const std::vector<std::string>& productIDs) {
    Initialize();
    Native::CallStatic("KXStoreManagerSetSubscriptions", engine::android::JavaStringArray(productIDs));
}

// A map with app_version set to 1.2 is sent as {"app_version":"1.2"}, and an empty map as {}. dump
// throws if a text is not valid UTF-8.
void KXStoreManager::SetPurchaseDeveloperPayload(const std::map<std::string, std::string>& payload) {
    Initialize();
    Native::CallStatic("KXStoreManagerSetDeveloperPayload", nlohmann::json(payload).dump());
}

// A missing reward is passed as an empty JavaValue, which keeps it distinct from a reward whose id
// is an empty string.
void KXStoreManager::PurchaseProduct(const std::string& productID, const std::optional<std::string>& rewardID) {
    Initialize();
    Native::CallStatic("KXStoreManagerPurchaseProduct", productID,
                       rewardID ? engine::android::JavaValue(*rewardID) : engine::android::JavaValue());
}

void KXStoreManager::RestorePurchases() {
    Initialize();
    Native::CallStatic("KXStoreManagerRestorePurchases");
}

// The template argument of CallStatic names the type expected back, so it must agree with what the
// native method returns.
bool KXStoreManager::IsAvailableProduct(const std::string& productID) {
    Initialize();
    return Native::CallStatic<bool>("KXStoreManagerIsAvailableProduct", productID);
}

bool KXStoreManager::CanMakePurchase() {
    Initialize();
    return Native::CallStatic<bool>("KXStoreManagerCanMakePurchase");
}

bool KXStoreManager::IsPurchaseHistorySupported() {
    Initialize();
    return Native::CallStatic<bool>("KXStoreManagerIsPurchaseHistorySupported");
}

// This and the other text queries ask the native side on every call and keep no copy here.
std::string KXStoreManager::LocalizedPriceProduct(const std::string& productID) {
    Initialize();
    return Native::CallStatic<std::string>("KXStoreManagerLocalizedPriceProduct", productID);
}

std::string KXStoreManager::PriceCurrencyCodeProduct(const std::string& productID) {
    Initialize();
    return Native::CallStatic<std::string>("KXStoreManagerPriceCurrencyCodeProduct", productID);
}

// The native store has no country query.
std::string KXStoreManager::CountryCodeProduct(const std::string&) {
    // Kept although nothing is asked, so this query starts the bridge as the others do.
    Initialize();
    return {};
}

std::string KXStoreManager::LocalizedTitleProduct(const std::string& productID) {
    Initialize();
    return Native::CallStatic<std::string>("KXStoreManagerLocalizedTitleProduct", productID);
}

std::string KXStoreManager::LocalizedDescriptionProduct(const std::string& productID) {
    Initialize();
    return Native::CallStatic<std::string>("KXStoreManagerLocalizedDescriptionProduct", productID);
}

std::string KXStoreManager::RealPriceProduct(const std::string& productID) {
    Initialize();
    return Native::CallStatic<std::string>("KXStoreManagerRealPriceProduct", productID);
}

// Raises the product's own event first, so listeners have heard of the last product before
// OnAllProductsReceived. Invalid products count as answers too. With three ids the countdown goes
// 3, 2, 1, 0 and the third answer raises the final event. The decrement is atomic and its result
// is what gets tested, so of several answers at once only one sees 0. Answers beyond the total
// take it below 0 and raise nothing more.
void KXStoreManager::ReceiveProduct(const char* productID, bool isValidProduct) {
    OnReceiveProduct(Text(productID), isValidProduct);
    if (--statics().inAppsToInitCount == 0) OnAllProductsReceived();
}

// The native texts are copied into the info object before the event, so listeners do not depend on
// the native pointers. The state number is cast to the enum as it stands.
void KXStoreManager::PurchaseSuccessful(KXPurchaseCallbackInfo nativePurchaseInfo) {
    NotifyPurchaseSuccessful(PurchaseCallbackInfo(
        Text(nativePurchaseInfo.productID), Text(nativePurchaseInfo.rewardID), Text(nativePurchaseInfo.transactionID),
        static_cast<KXTransactionState>(nativePurchaseInfo.transactionState), KXPurchaseDataAndroid{}));
}

// This form of the answer carries no transaction id, so listeners get an empty one. The last
// number is ignored.
void KXStoreManager::PurchaseSuccessfulAndroid(const char* productID, const char* rewardID, int transactionState, int) {
    NotifyPurchaseSuccessful(PurchaseCallbackInfo(Text(productID), Text(rewardID), std::string(),
                                                  static_cast<KXTransactionState>(transactionState),
                                                  KXPurchaseDataAndroid{}));
}

void KXStoreManager::PurchaseFailed(const char* productID, const char* rewardID) {
    OnPurchaseFailed(Text(productID), Text(rewardID));
}

void KXStoreManager::RestoreComplete(bool isSuccessful) { OnRestoreComplete(isSuccessful); }
void KXStoreManager::HistoryLoaded(bool isSuccessful) { OnHistoryLoaded(isSuccessful); }
