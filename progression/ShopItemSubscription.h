#pragma once
#include "progression/ShopItem.h"
#include "progression/SubscriptionItemType.h"

// A subscription product.
class ShopItemSubscription : public ShopItem {
public:
    SubscriptionItemType subscriptionType = SubscriptionItemType::None;

    SubscriptionItemType SubscriptionType() const { return subscriptionType; }

    template <class V>
    void Fields(V& v) {
        ShopItem::Fields(v);
        v("subscriptionType", subscriptionType);
    }
};
