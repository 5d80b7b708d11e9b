/*
 * Runs the shop: it owns the catalogue, sends requests to KXStoreManager and turns that class's
 * static events into results for items, listeners and callers. Initialize must come first, as it
 * fills the catalogue and subscribes to the events. A purchase or restore is stored as a pending
 * operation before the store is asked, and the matching event later takes it out and completes it.
 * While a restore is pending, purchase events are treated as restored items. A completed purchase
 * is finally handed to AnalyticsHelper, which reports it to the attribution service.
 */
#include "monetization/inapp/StoreManager.h"

#include <map>

#include "framework/device/DeviceInfo.h"
#include "monetization/KXStoreManager.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"

namespace Modules::General::InAppPurchase {

namespace {

// The reset hook destroys the manager, whose destructor unsubscribes it; the next Instance call
// then makes a new one that has to be initialized again.
std::unique_ptr<StoreManager>& instance() {
    static std::unique_ptr<StoreManager> manager;
    static engine::StaticReset reset{"StoreManager", [] { manager.reset(); }};
    return manager;
}

std::vector<std::string> ProductIds(const std::vector<StoreItemPtr>& items, StoreItemType type) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        if (item->ItemType() == type) ids.push_back(item->ProductId());
    }
    return ids;
}

}  // namespace

StoreManager& StoreManager::Instance() {
    auto& manager = instance();
    if (!manager) manager = std::make_unique<StoreManager>();
    return *manager;
}

StoreManager::~StoreManager() {
    // The events are static and outlive the manager, so handlers bound to this object must be
    // removed. A manager that never reached the subscription step has nothing to remove.
    if (!isSubscribed) return;
    KXStoreManager::OnReceiveProduct -= {this, &StoreManager::KXStoreManager_OnReceiveProduct};
    KXStoreManager::OnPurchaseSuccessful -= {this, &StoreManager::KXStoreManager_OnPurchaseSuccessful};
    KXStoreManager::OnPurchaseFailed -= {this, &StoreManager::KXStoreManager_OnPurchaseFailed};
    KXStoreManager::OnRestoreComplete -= {this, &StoreManager::KXStoreManager_OnRestoreComplete};
}

// [SECTION] Start

void StoreManager::Initialize(std::vector<StoreItemPtr> storeItems) {
    if (isInitialized) throw engine::InvalidOperationException(AlreadyInitializedText);
    // Raised before the work starts, so a call to Initialize made from within this one is refused
    // too.
    isInitialized = true;
    // Supplies the token handed to the analytics call after each completed purchase.
    cancellationTokenSource.emplace();
    // A hole in the catalogue sells nothing; it must not stop the rest.
    const auto holes = std::erase(storeItems, nullptr);
    if (holes > 0)
        engine::Debug::LogError("StoreManager: " + std::to_string(holes) + " empty catalogue entries left out.");
    items = std::move(storeItems);
    try {
        appsFlyer = std::make_shared<AppsFlyerReflectionWrapper>();
    } catch (const engine::InvalidOperationException& error) {
        // Without the attribution module the store still sells; purchases
        // are then reported to nobody.
        engine::Debug::LogWarning(error.what());
        appsFlyer = std::make_shared<AppsFlyerDummyWrapper>();
    }
    // Asks early and without a callback, just to fill the cache that later requests look in first.
    GetAdvertisingIdentifier();
    // Subscribing comes before KXStoreManager::Initialize so that an event raised during start-up
    // already finds its handler.
    KXStoreManager::OnReceiveProduct += {this, &StoreManager::KXStoreManager_OnReceiveProduct};
    KXStoreManager::OnPurchaseSuccessful += {this, &StoreManager::KXStoreManager_OnPurchaseSuccessful};
    KXStoreManager::OnPurchaseFailed += {this, &StoreManager::KXStoreManager_OnPurchaseFailed};
    KXStoreManager::OnRestoreComplete += {this, &StoreManager::KXStoreManager_OnRestoreComplete};
    isSubscribed = true;
    KXStoreManager::Initialize();
    // Subscriptions and consumables are declared by kind before any product is requested. Other
    // items are not declared here, but RequestItemsData still asks for them.
    KXStoreManager::SetSubscriptions(ProductIds(items, StoreItemType::Subscription));
    KXStoreManager::SetConsumableProducts(ProductIds(items, StoreItemType::Consumable));
    // The task is not awaited, so the product request below does not wait for the advertising
    // identifier.
    SendDeveloperPayload();
    RequestItemsData(items);
}

engine::Task<> StoreManager::SendDeveloperPayload() {
    // Everything below waits for the identifier request to be answered; an empty answer also ends
    // the wait and is sent as empty text.
    std::optional<std::string> advertisingId = co_await GetAdvertisingIdentifierAsync(1);
    std::map<std::string, std::string> payload{
        {KXStoreManager::DEVELOPER_PAYLOAD_FIELD_AF_ID, appsFlyer ? appsFlyer->AppId() : std::string()},
        {KXStoreManager::DEVELOPER_PAYLOAD_FIELD_AD_ID, advertisingId.value_or(std::string())},
        {KXStoreManager::DEVELOPER_PAYLOAD_APP_VERSION, engine::Application::version()},
        {KXStoreManager::DEVELOPER_PAYLOAD_OS_VERSION, std::string()},
    };
    KXStoreManager::SetPurchaseDeveloperPayload(payload);
}

void StoreManager::GetAdvertisingIdentifier(engine::Action<const std::string&> callback) {
    // A known identifier is answered at once, before this call returns.
    if (advertisingIdentifier) {
        if (callback) callback(*advertisingIdentifier);
        return;
    }
    DeviceInfo::RequestAdvertisingIdentifier([this, callback](const std::string& id) {
        // An empty answer is dropped: the callback is not run and nothing is cached, so the next
        // call asks the device again.
        if (id.empty()) return;
        advertisingIdentifier = id;
        if (callback) callback(id);
    });
}

engine::Task<std::optional<std::string>> StoreManager::GetAdvertisingIdentifierAsync(int delay) {
    if (advertisingIdentifier) co_return advertisingIdentifier;
    // Shared between the coroutine and the device callback, so the flag lives as long as either of
    // them still holds it.
    auto answered = std::make_shared<bool>(false);
    DeviceInfo::RequestAdvertisingIdentifier([this, answered](const std::string& id) {
        if (!id.empty()) advertisingIdentifier = id;
        *answered = true;
    });
    while (!*answered) co_await engine::Task<>::Delay(delay);
    // Holds no value when the device answered with empty text and no other request has filled the
    // cache.
    co_return advertisingIdentifier;
}

// [SECTION] Catalogue

StoreItemPtr StoreManager::GetStoreItem(std::string_view identifier) const {
    // Empty text is a quiet miss, whereas an unregistered identifier is logged.
    if (identifier.empty()) return nullptr;
    for (const auto& item : items) {
        if (item->IsIdentifierEqualsTo(identifier)) return item;
    }
    engine::Debug::LogError("An item with id '" + std::string(identifier) + "' is not registered.");
    return nullptr;
}

// Unlike GetStoreItem, this logs for empty text too, unless an item has an empty product id.
StoreItemPtr StoreManager::GetStoreItemByProductId(std::string_view productId) const {
    for (const auto& item : items) {
        if (item->IsProductIdEqualsTo(productId)) return item;
    }
    engine::Debug::LogError("An item with product id '" + std::string(productId) + "' is not registered.");
    return nullptr;
}

std::vector<StoreItemPtr> StoreManager::GetStoreItems(StoreItemType type) const {
    std::vector<StoreItemPtr> out;
    for (const auto& item : items) {
        if (item->ItemType() == type) out.push_back(item);
    }
    return out;
}

// Throws at the first repeated identifier or product id, checking the identifier first. For
// identifiers a, b, a the third item throws. Null entries are passed over.
void StoreManager::CheckStoreItems(const std::vector<StoreItemPtr>& storeItems) {
    // The views point at strings owned by the items, which outlive this call, so nothing is
    // copied.
    std::vector<std::string_view> identifiers, productIds;
    auto seen = [](const std::vector<std::string_view>& list, std::string_view value) {
        for (auto v : list) {
            if (v == value) return true;
        }
        return false;
    };
    for (const auto& item : storeItems) {
        if (!item) continue;
        if (seen(identifiers, item->Identifier()))
            throw engine::ArgumentException("Item with identifer '" + item->Identifier() + "' already exists.");
        if (seen(productIds, item->ProductId()))
            throw engine::ArgumentException("Item with product id '" + item->ProductId() + "' already exists.");
        identifiers.push_back(item->Identifier());
        productIds.push_back(item->ProductId());
    }
}

void StoreManager::AssertManagerInitialized() const {
    if (!isInitialized) throw engine::InvalidOperationException(NotInitializedText);
}

void StoreManager::RequestItemsData() { RequestItemsData(items); }

void StoreManager::RequestItemsData(const std::vector<StoreItemPtr>& storeItems) {
    if (storeItems.empty()) return;
    std::vector<std::string> productIds;
    for (const auto& item : storeItems) {
        if (!item) continue;
        // Makes IsPriceActual false until the store answers. The old texts stay cached meanwhile
        // and are cleared when the answer arrives.
        item->SetStatus(StoreItemStatus::Outdated);
        productIds.push_back(item->ProductId());
    }
    KXStoreManager::RequestProducts(productIds);
}

void StoreManager::RequestItemsData(const std::vector<std::string>& identifiers) {
    std::vector<StoreItemPtr> found;
    for (const auto& identifier : identifiers) {
        // Unknown identifiers are logged by GetStoreItem and left out, and the rest are still
        // requested.
        if (StoreItemPtr item = GetStoreItem(identifier)) found.push_back(std::move(item));
    }
    RequestItemsData(found);
}

// [SECTION] Purchases and restores

void StoreManager::PurchaseItem(StoreItemPtr item, PurchaseItemCallback callback) {
    // Checked before the busy test, so a null item throws even while another operation runs.
    if (!item) throw engine::ArgumentNullException("item");
    if (!CanStartExclusiveOperation()) {
        // The refusal is delivered before this call returns, and the operation already running is
        // left as it is.
        if (callback) callback(PurchaseItemResult(item, PurchaseItemResultCode::InvalidState, OperationInProgressText));
        return;
    }
    // Recorded before the store is asked, so an answer raised inside PurchaseProduct finds its
    // operation.
    purchaseItemOperation = PurchaseItemOperation{std::move(callback), item};
    KXStoreManager::PurchaseProduct(item->ProductId(), std::nullopt);
}

void StoreManager::PurchaseItem(std::string_view identifier, PurchaseItemCallback callback) {
    // An identifier that matches nothing becomes a null item, so the overload above throws
    // ArgumentNullException and the callback is not run.
    PurchaseItem(GetStoreItem(identifier), std::move(callback));
}

void StoreManager::RestorePurchases(RestorePurchasesCallback callback) {
    if (!CanStartExclusiveOperation()) {
        if (callback)
            callback(RestorePurchasesResult(RestorePurchasesResultCode::InvalidState, OperationInProgressText));
        return;
    }
    // Starts with an empty list, and must be set before the store call because its presence is
    // what marks incoming purchase events as restores.
    restorePurchasesOperation = RestorePurchasesOperation{std::move(callback), {}};
    KXStoreManager::RestorePurchases();
}

void StoreManager::KXStoreManager_OnReceiveProduct(const std::string& productId, bool isValid) {
    StoreItemPtr item;
    // Searches here rather than through GetStoreItemByProductId so that a miss logs one message,
    // worded for this case.
    for (const auto& candidate : items) {
        if (candidate->IsProductIdEqualsTo(productId)) {
            item = candidate;
            break;
        }
    }
    if (!item) {
        engine::Debug::LogError("Product with id = " + productId + " is not registered in the IAP service.");
        return;
    }
    // Texts and status are renewed before anyone is told, so a handler that reads the price gets
    // the new one. Rejected products go through the same steps, with status Invalid.
    item->ResetCachedValues();
    item->SetStatus(isValid ? StoreItemStatus::Actual : StoreItemStatus::Invalid);
    item->InvokeDataReceived();
    ItemDataReceived(item);
}

void StoreManager::KXStoreManager_OnPurchaseSuccessful(const PurchaseCallbackInfo& info) {
    if (restorePurchasesOperation) {
        StoreItemPtr item = GetStoreItemByProductId(info.productID);
        if (!item) return;
        PurchaseItemResult result(item, info);
        // The event can still carry a failed transaction state. The item hears of it, but it is
        // not added to the restored list.
        if (result.IsSucceed()) restorePurchasesOperation->Add(item);
        item->InvokePurchaseRestored(result);
        return;
    }
    // Answers for a different product, or with no purchase pending, are ignored. The stored item
    // is not null, because PurchaseItem refuses null.
    if (purchaseItemOperation && purchaseItemOperation->storeItem->IsProductIdEqualsTo(info.productID)) {
        CompletePurchase(PurchaseItemResult(purchaseItemOperation->storeItem, info));
    }
}

void StoreManager::KXStoreManager_OnPurchaseFailed(const std::string& productId, const std::string&) {
    // One failed item does not end the restore; the operation stays pending until
    // OnRestoreComplete.
    if (restorePurchasesOperation) {
        if (StoreItemPtr item = GetStoreItemByProductId(productId)) {
            item->InvokePurchaseRestored(PurchaseItemResult(item, PurchaseItemResultCode::Failed, std::nullopt));
        }
        return;
    }
    if (purchaseItemOperation && purchaseItemOperation->storeItem->IsProductIdEqualsTo(productId)) {
        // The store's error text is not passed on, so Message stays empty.
        CompletePurchase(
            PurchaseItemResult(purchaseItemOperation->storeItem, PurchaseItemResultCode::Failed, std::nullopt));
    }
}

// Needs a pending purchase. Listeners are told from the inside out: the item, then the manager's
// event, then the caller's callback, and analytics last.
void StoreManager::CompletePurchase(const PurchaseItemResult& result) {
    // Taken out and cleared before anyone is notified, so a handler that starts another purchase
    // does not have its new operation wiped here. The result keeps its own pointer to the item.
    PurchaseItemOperation operation = std::move(*purchaseItemOperation);
    purchaseItemOperation.reset();
    result.storeItem->InvokePurchaseComplete(result);
    PurchaseComplete(result);
    operation.InvokeCallback(result);
    AnalyticsHelper::SendPurchaseCompleteEventAsync(
        result, cancellationTokenSource ? cancellationTokenSource->Token() : engine::CancellationToken());
}

void StoreManager::KXStoreManager_OnRestoreComplete(bool succeeded) {
    // A completion without a pending restore has nobody to answer and is dropped.
    if (!restorePurchasesOperation) return;
    RestorePurchasesOperation operation = std::move(*restorePurchasesOperation);
    restorePurchasesOperation.reset();
    RestorePurchasesResult result(succeeded ? RestorePurchasesResultCode::Ok : RestorePurchasesResultCode::Failed,
                                  std::nullopt);
    // Filled in for a failed restore as well, so items restored before the failure still reach the
    // caller.
    result.StoreItems = operation.StoreItems;
    RestorePurchasesComplete(result);
    operation.InvokeCallback(result);
}

// [SECTION] Attribution

engine::Task<> AnalyticsHelper::SendPurchaseCompleteEventAsync(const PurchaseItemResult& result,
                                                               engine::CancellationToken cancellationToken) {
    // This is an ordinary function that returns a finished task, not a coroutine. The result is
    // therefore used entirely before the caller's reference can end, and an exception becomes a
    // failed task instead of reaching CompletePurchase.
    try {
        cancellationToken.ThrowIfCancellationRequested();
        const StoreItemPtr& item = result.storeItem;
        // Subscriptions and transactions in any state other than Purchased are not reported, yet
        // the task still completes normally.
        if (result.TransactionState == KXTransactionState::Purchased && item && !item->IsSubscription()) {
            if (const auto& appsFlyer = StoreManager::Instance().AppsFlyer()) {
                // Reading the currency and price may ask the store on the spot if they have not
                // been read since the last product answer.
                appsFlyer->LogPurchase(item->ProductId(), item->CurrencyCode(), item->RealPrice(),
                                       result.TransactionIdentifier, result.AndroidData.purchaseDataJson,
                                       result.AndroidData.signature);
            }
        }
        return engine::Task<>::CompletedTask();
    } catch (...) {
        return engine::Task<>::FromException(std::current_exception());
    }
}

}  // namespace Modules::General::InAppPurchase
