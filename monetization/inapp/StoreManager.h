#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monetization/PurchaseCallbackInfo.h"
#include "monetization/inapp/AppsFlyerWrapper.h"
#include "monetization/inapp/PurchaseItemResult.h"
#include "monetization/inapp/StoreItem.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Modules::General::InAppPurchase {

// The framework's in-app purchase service over the native store bridge:
// a catalogue, product-data requests, and one purchase or one restore at a
// time with typed results. One per process. Callers and the bridge's
// answers are expected on the main thread.
class StoreManager final {
public:
    static constexpr const char* AlreadyInitializedText = "StoreManager is already initialized.";
    static constexpr const char* NotInitializedText = "StoreManager is not initialized yet.";
    static constexpr const char* OperationInProgressText = "Cannot start this operation while another is in progress.";

    static StoreManager& Instance();

    // Throws InvalidOperationException AlreadyInitializedText the second time.
    void Initialize(std::vector<StoreItemPtr> items);
    bool IsInitialized() const { return isInitialized; }

    // Null for an empty identifier; null with an error log when missing.
    StoreItemPtr GetStoreItem(std::string_view identifier) const;
    template <class T>
    std::shared_ptr<T> GetStoreItem(std::string_view identifier) const {
        return std::dynamic_pointer_cast<T>(GetStoreItem(identifier));
    }
    StoreItemPtr GetStoreItemByProductId(std::string_view productId) const;
    const std::vector<StoreItemPtr>& GetStoreItems() const { return items; }
    std::vector<StoreItemPtr> GetStoreItems(StoreItemType type) const;

    void RequestItemsData();
    void RequestItemsData(const std::vector<StoreItemPtr>& storeItems);
    // Identifiers missing from the catalogue are skipped.
    void RequestItemsData(const std::vector<std::string>& identifiers);

    // A null item throws ArgumentNullException "item".
    void PurchaseItem(StoreItemPtr item, PurchaseItemCallback callback);
    void PurchaseItem(std::string_view identifier, PurchaseItemCallback callback);
    void RestorePurchases(RestorePurchasesCallback callback);
    bool CanStartExclusiveOperation() const { return !purchaseItemOperation && !restorePurchasesOperation; }

    // Throws ArgumentException at the first repeated identifier or product id.
    static void CheckStoreItems(const std::vector<StoreItemPtr>& storeItems);
    void AssertManagerInitialized() const;

    void GetAdvertisingIdentifier(engine::Action<const std::string&> callback = {});
    // Null when the platform has no id.
    engine::Task<std::optional<std::string>> GetAdvertisingIdentifierAsync(int delay);

    const std::shared_ptr<IAppsFlyerWrapper>& AppsFlyer() const { return appsFlyer; }
    void SetAppsFlyer(std::shared_ptr<IAppsFlyerWrapper> value) { appsFlyer = std::move(value); }

    engine::Event<const StoreItemPtr&> ItemDataReceived;
    engine::Event<const PurchaseItemResult&> PurchaseComplete;
    engine::Event<const RestorePurchasesResult&> RestorePurchasesComplete;

    StoreManager() = default;
    ~StoreManager();
    StoreManager(const StoreManager&) = delete;
    StoreManager& operator=(const StoreManager&) = delete;

private:
    void KXStoreManager_OnReceiveProduct(const std::string& productId, bool isValid);
    void KXStoreManager_OnPurchaseSuccessful(const PurchaseCallbackInfo& info);
    void KXStoreManager_OnPurchaseFailed(const std::string& productId, const std::string& rewardId);
    void KXStoreManager_OnRestoreComplete(bool succeeded);
    void CompletePurchase(const PurchaseItemResult& result);
    engine::Task<> SendDeveloperPayload();

    std::vector<StoreItemPtr> items;
    bool isInitialized = false;
    bool isSubscribed = false;
    std::optional<std::string> advertisingIdentifier;
    std::optional<engine::CancellationTokenSource> cancellationTokenSource;
    std::optional<PurchaseItemOperation> purchaseItemOperation;
    std::optional<RestorePurchasesOperation> restorePurchasesOperation;
    std::shared_ptr<IAppsFlyerWrapper> appsFlyer;
};

// Reports a bought item to the attribution service.
class AnalyticsHelper {
public:
    // Only a Purchased transaction of an item that is no subscription; any
    // error fails the task.
    static engine::Task<> SendPurchaseCompleteEventAsync(const PurchaseItemResult& result,
                                                         engine::CancellationToken cancellationToken);
};

}  // namespace Modules::General::InAppPurchase
