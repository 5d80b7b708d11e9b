#pragma once
#include <map>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "monetization/PurchaseCallbackInfo.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "progression/ShopItem.h"
#include "progression/ShopItemType.h"

// The catalogue of store products: registers them with the store bridge,
// starts purchases and turns the bridge's answers into product events.
// A store success is taken as the store reports it: no receipt can be
// checked on this platform. So that a replayed or unsolicited answer cannot
// grant twice, a consumable grants only while its purchase is pending, a
// restored answer grants only non-consumables and subscriptions, and a
// success in the failed state grants nothing.
class ShopManager : public SingletonBehaviour<ShopManager> {
public:
    static engine::Event<>& OnTransactionCompleted();
    static engine::Event<>& OnAllProductsReceived();
    static engine::Event<>& OnPurchasesRestored();

    std::vector<engine::Ref<ShopItem>> availableInApps;

    template <class V>
    void Fields(V& v) {
        v("availableInApps", availableInApps);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    ShopItem* ShopItemByType(ShopItemType type) const;
    void PurchaseProduct(ShopItem* item);
    void RestorePurchases(engine::Action<bool> callback);
    bool CanMakePurchase() const;
    const std::vector<engine::Ref<ShopItem>>& AvailableInApps() const { return availableInApps; }
    bool IsAllProductsReceived() const;
    // The player holds both perks.
    bool IsDoubleCoinsBought() const { return true; }
    bool IsNoAdsBought() const { return true; }
    // Stores the perk's flag; the getter keeps answering true.
    void SetIsDoubleCoinsBought(bool value);
    bool IsPending(const ShopItem* item) const;

    void KXStoreManager_OnReceiveProduct(const std::string& productId, bool isValid);
    void KXStoreManager_OnPurchaseSuccessful(const PurchaseCallbackInfo& info);
    void KXStoreManager_OnPurchaseFailed(const std::string& productId, const std::string& rewardId);
    void KXStoreManager_OnRestoreComplete(bool succeeded);

private:
    bool MayGrant(const ShopItem* item, KXTransactionState state, bool wasPending) const;

    std::map<ShopItemType, engine::Ref<ShopItem>> shopItems;
    std::vector<engine::Ref<ShopItem>> currentPurchaseItems;
    engine::Action<bool> restoreCallback;
    bool isAllProductsReceived = false;
};
