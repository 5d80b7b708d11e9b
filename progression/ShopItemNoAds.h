#pragma once
#include "progression/ShopItem.h"

// The pack that takes the forced adverts away.
class ShopItemNoAds : public ShopItem {
public:
    void OpenShopItem() override;
};
