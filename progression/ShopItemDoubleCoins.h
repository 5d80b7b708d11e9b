#pragma once
#include "progression/ShopItem.h"

// The pack that doubles coin rewards.
class ShopItemDoubleCoins : public ShopItem {
public:
    void OpenShopItem() override;
};
