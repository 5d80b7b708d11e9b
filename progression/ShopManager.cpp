/*
 * Connects the product catalogue to the store bridge. Awake indexes the products by type and
 * requests them from the store; OnEnable subscribes to the bridge's answers. A purchase enters the
 * pending list in PurchaseProduct and leaves it when the bridge reports success or failure, and
 * MayGrant uses that pending state to decide whether a success may complete the item. Listeners
 * elsewhere follow along through the items' own events and the three shared ones.
 */
#include "progression/ShopManager.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "framework/device/DeviceInfo.h"
#include "monetization/KXStoreManager.h"
#include "platform/core/Application.h"
#include "platform/core/EnumNames.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/GamePrefs.h"
#include "progression/ShopItemSubscription.h"
#include "progression/StatisticsManager.h"

ENGINE_REGISTER_COMPONENT(ShopManager);

namespace {
struct Statics {
    engine::Event<> onTransactionCompleted;
    engine::Event<> onAllProductsReceived;
    engine::Event<> onPurchasesRestored;
};
// One function-local instance holds the three shared events, so a single reset clears them
// together.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"ShopManager", [] { s = Statics{}; }};
    return s;
}

bool IsSubscription(const ShopItem* item) { return dynamic_cast<const ShopItemSubscription*>(item) != nullptr; }
}  // namespace

engine::Event<>& ShopManager::OnTransactionCompleted() { return statics().onTransactionCompleted; }
engine::Event<>& ShopManager::OnAllProductsReceived() { return statics().onAllProductsReceived; }
engine::Event<>& ShopManager::OnPurchasesRestored() { return statics().onPurchasesRestored; }

// [SECTION] Start-up

void ShopManager::Awake() {
    SingletonBehaviour::Awake();
    std::vector<std::string> subscriptions, consumables, all;
    for (const auto& ref : availableInApps) {
        ShopItem* item = ref.get();
        // Empty references are skipped here and in the other walks over the list.
        if (!item) continue;
        // The first item of a type keeps the key. A duplicate cannot be found by type, but its
        // product is still requested and its answers are still handled.
        if (shopItems.contains(item->Type())) {
            CustomDebug::LogWarning("Duplicated shop items in ShopManager AvailableInApps list!");
        } else {
            shopItems.emplace(item->Type(), item);
        }
        // Tested before the consumable flag, so a subscription marked consumable is still
        // registered as a subscription only. Other non-consumables go into the full list alone.
        if (IsSubscription(item)) {
            subscriptions.push_back(item->ProductID());
        } else if (item->IsConsumable()) {
            consumables.push_back(item->ProductID());
        }
        all.push_back(item->ProductID());
    }
    KXStoreManager::SetSubscriptions(subscriptions);
    KXStoreManager::SetConsumableProducts(consumables);
    KXStoreManager::Initialize();
    KXStoreManager::RequestProducts(all);
    // This build has no advertising identifier: the payload carries the
    // device's default one.
    KXStoreManager::SetPurchaseDeveloperPayload(
        {{KXStoreManager::DEVELOPER_PAYLOAD_FIELD_AD_ID, DeviceInfo::DefaultAdvertisingId},
         {KXStoreManager::DEVELOPER_PAYLOAD_APP_VERSION, engine::Application::version()},
         {KXStoreManager::DEVELOPER_PAYLOAD_OS_VERSION, ""}});
}

void ShopManager::OnEnable() {
    KXStoreManager::OnReceiveProduct += {this, &ShopManager::KXStoreManager_OnReceiveProduct};
    KXStoreManager::OnPurchaseSuccessful += {this, &ShopManager::KXStoreManager_OnPurchaseSuccessful};
    KXStoreManager::OnPurchaseFailed += {this, &ShopManager::KXStoreManager_OnPurchaseFailed};
    KXStoreManager::OnRestoreComplete += {this, &ShopManager::KXStoreManager_OnRestoreComplete};
}

// Each removal must name the same object and method as its counterpart in OnEnable.
void ShopManager::OnDisable() {
    KXStoreManager::OnReceiveProduct -= {this, &ShopManager::KXStoreManager_OnReceiveProduct};
    KXStoreManager::OnPurchaseSuccessful -= {this, &ShopManager::KXStoreManager_OnPurchaseSuccessful};
    KXStoreManager::OnPurchaseFailed -= {this, &ShopManager::KXStoreManager_OnPurchaseFailed};
    KXStoreManager::OnRestoreComplete -= {this, &ShopManager::KXStoreManager_OnRestoreComplete};
}

// [SECTION] Catalogue

ShopItem* ShopManager::ShopItemByType(ShopItemType type) const {
    auto it = shopItems.find(type);
    // The stored reference can be empty although the key exists; that also ends in the warning and
    // null, so callers must check the result.
    if (it != shopItems.end() && it->second) return it->second.get();
    CustomDebug::LogWarning("ShopManager does not contain item with type " + engine::EnumToString(type));
    return nullptr;
}

bool ShopManager::CanMakePurchase() const {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Excluded and empty entries do not hold this back, and an empty catalogue counts as complete.
bool ShopManager::IsAllProductsReceived() const {
    for (const auto& ref : availableInApps) {
        const ShopItem* item = ref.get();
        if (item && !item->IsExcludeProductID() && !KXStoreManager::IsAvailableProduct(item->ProductID())) return false;
    }
    return true;
}

void ShopManager::KXStoreManager_OnReceiveProduct(const std::string& productId, bool isValid) {
    if (productId.empty() || !isValid) return;
    for (const auto& ref : availableInApps) {
        ShopItem* item = ref.get();
        // An item that already has its data is passed over, so a repeated answer does not announce
        // its price again.
        if (!item || item->IsDataReceived() || item->ProductID() != productId) continue;
        item->SetIsDataReceived(true);
        item->UpdatePrice();
    }
    // The flag is set before the event and not cleared here, so this manager announces the full
    // catalogue once.
    if (!isAllProductsReceived && IsAllProductsReceived()) {
        isAllProductsReceived = true;
        OnAllProductsReceived().Invoke();
    }
}

// [SECTION] Purchases

bool ShopManager::IsPending(const ShopItem* item) const {
    return std::any_of(currentPurchaseItems.begin(), currentPurchaseItems.end(),
                       [item](const engine::Ref<ShopItem>& p) { return p.get() == item; });
}

void ShopManager::PurchaseProduct(ShopItem* item) {
    // Without store data there is nothing to buy yet, and the request is dropped without an event.
    if (!item || !item->IsDataReceived()) return;
    const std::string id = item->ProductID();
    for (const auto& pending : currentPurchaseItems)
        if (pending && pending->ProductID() == id) return;
    // Listed before the bridge is called, so an answer that arrives during the call already finds
    // the item pending.
    currentPurchaseItems.emplace_back(item);
    KXStoreManager::PurchaseProduct(id, std::nullopt);
}

// A pending consumable in state Purchased is granted; the same item in state Restored is not,
// pending or not. Subscriptions count as non-consumable whatever their flag says.
bool ShopManager::MayGrant(const ShopItem* item, KXTransactionState state, bool wasPending) const {
    if (state == KXTransactionState::Failed) return false;
    const bool consumable = item->IsConsumable() && !IsSubscription(item);
    if (state == KXTransactionState::Restored) return !consumable;
    return !consumable || wasPending;
}

void ShopManager::KXStoreManager_OnPurchaseSuccessful(const PurchaseCallbackInfo& info) {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    for (const auto& ref : availableInApps) {
        ShopItem* item = ref.get();
        if (!item || item->ProductID() != info.productID) continue;
        // Must be read before the erase below, which removes the very entry it looks for.
        const bool wasPending = IsPending(item);
        // Taken off the list before any event is raised, so a listener can start the next purchase
        // of the same item at once.
        std::erase_if(currentPurchaseItems, [item](const engine::Ref<ShopItem>& p) { return p.get() == item; });
        if (!MayGrant(item, info.transactionState, wasPending)) {
            CustomDebug::LogWarning("Purchase answer not granted for " + info.productID + " in state " +
                                    engine::EnumToString(info.transactionState));
            // The purchase it answered has ended: whoever waits for it (a
            // popup under Loading) must hear so.
            if (wasPending) item->PurchaseFailed();
            continue;
        }
        item->PurchaseComplete(info.transactionState);
        // Sent after PurchaseComplete, so the item's own changes to the statistics are already in;
        // a refused answer does not get this far.
        if (statistics) statistics->SendPurchaseEvents(item, info);
    }
    // Raised once per answer, even when no product matched or the grant was refused.
    OnTransactionCompleted().Invoke();
}

void ShopManager::KXStoreManager_OnPurchaseFailed(const std::string& productId, const std::string&) {
    // Only this product's purchase ends: the other pending ones still get
    // their own answers.
    std::vector<ShopItem*> failed;
    // The items are copied out first because PurchaseFailed runs listeners, and one that starts a
    // new purchase would change the pending list during the walk.
    for (const auto& pending : currentPurchaseItems)
        if (pending && pending->ProductID() == productId) failed.push_back(pending.get());
    // Entries whose item no longer exists are cleared out on the same occasion.
    std::erase_if(currentPurchaseItems,
                  [&productId](const engine::Ref<ShopItem>& p) { return !p || p->ProductID() == productId; });
    for (ShopItem* item : failed) item->PurchaseFailed();
}

// One callback is held at a time; a new request replaces it.
void ShopManager::RestorePurchases(engine::Action<bool> callback) {
    restoreCallback = std::move(callback);
    KXStoreManager::RestorePurchases();
}

void ShopManager::KXStoreManager_OnRestoreComplete(bool succeeded) {
    // Moved out and cleared before it runs, so it is called once and may itself ask for another
    // restore without its new callback being lost.
    engine::Action<bool> callback = std::move(restoreCallback);
    restoreCallback = {};
    if (callback) callback(succeeded);
    // Raised after the callback and without the result: listeners learn that the restore ended,
    // not whether it succeeded.
    OnPurchasesRestored().Invoke();
}

// Writes the same flag that ShopItemDoubleCoins sets when it is opened.
void ShopManager::SetIsDoubleCoinsBought(bool value) { CustomPrefs::SetBool(GamePrefs::IS_DOUBLE_COINS_BOUGHT, value); }
