#pragma once
#include <string>

#include "platform/core/Component.h"

// A store product. Only what the purchase analytics read so far.
class ShopItem : public engine::Component {
public:
    std::string shopItemID;
    int priceTier = 0;

    // The in-app prefix of the application identifier, then shopItemID.
    std::string ProductID() const;
    std::string ShopItemID() const { return shopItemID; }
    float USDPrice() const { return ConvertTierToUSD(priceTier); }

    // The store's US dollar price of a price tier: tiers 1 to 50 are the
    // tier less one cent, 51 to 87 from the store's table, anything else 0.
    static float ConvertTierToUSD(int tier);

    template <class V>
    void Fields(V& v) {
        v("shopItemID", shopItemID);
        v("priceTier", priceTier);
    }
};
