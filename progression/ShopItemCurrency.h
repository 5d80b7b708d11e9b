#pragma once
#include "progression/CurrencyType.h"
#include "progression/ShopItem.h"

// A coin or gem pack. Opening it stores nothing: the bank slot that sold it
// adds the pack's coins or gems.
class ShopItemCurrency : public ShopItem {
public:
    int currencySum = 0;
    int currencyProfit = 0;
    CurrencyType currencyType = CurrencyType::None;

    CurrencyType GetCurrencyType() const { return currencyType; }
    int CurrencySum() const { return currencySum; }
    int CurrencyProfit() const { return currencyProfit; }
    void OpenShopItem() override {}

    template <class V>
    void Fields(V& v) {
        ShopItem::Fields(v);
        v("currencySum", currencySum);
        v("currencyProfit", currencyProfit);
        v("currencyType", currencyType);
    }
};
