#pragma once
#include <string>

#include "monetization/PurchaseCallbackInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "progression/ShopItemType.h"

// A store product of the catalogue. What it grants is its kind's business
// (OpenShopItem); a non-consumable is granted once (Bought).
class ShopItem : public engine::Component {
public:
    engine::Event<ShopItem*> OnItemPurchased;
    engine::Event<ShopItem*> OnItemPurchaseFailed;
    engine::Event<ShopItem*> OnPriceChanged;
    static engine::Event<ShopItem*>& OnItemPurchasedStatic();

    ShopItemType type = ShopItemType::None;
    std::string shopItemID;
    int priceTier = 0;
    bool isExcludedFromStore = false;
    bool isConsumable = false;

    // The in-app prefix of the application identifier, then shopItemID.
    std::string ProductID() const;
    std::string ShopItemID() const { return shopItemID; }
    float USDPrice() const { return ConvertTierToUSD(priceTier); }
    // The store's US dollar price of a price tier: tiers 1 to 50 are the
    // tier less one cent, 51 to 87 from the store's table, anything else 0.
    static float ConvertTierToUSD(int tier);

    bool Bought() const;
    bool TryBuy();
    // The store's price text; before the store has one, the tier's dollars.
    std::string PriceString() const;
    std::string RealPrice() const;
    std::string PriceCurrencyCode() const;
    std::string CountryCode() const;
    bool IsConsumable() const { return isConsumable; }
    ShopItemType Type() const { return type; }
    bool IsExcludeProductID() const { return isExcludedFromStore; }
    bool IsDataReceived() const { return isDataReceived; }
    void SetIsDataReceived(bool value) { isDataReceived = value; }

    virtual bool CanBuy() const;
    virtual void PurchaseComplete(KXTransactionState transactionState);
    virtual void PurchaseFailed();
    virtual void UpdatePrice();
    virtual void OpenShopItem();
    void TriggerPurchasedEvent() { OnItemPurchased.Invoke(this); }

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("shopItemID", shopItemID);
        v("priceTier", priceTier);
        v("isExcludedFromStore", isExcludedFromStore);
        v("isConsumable", isConsumable);
    }

protected:
    // Adds the price to the money spent and one to the purchases.
    void CountPurchase() const;

private:
    bool isDataReceived = false;
};
