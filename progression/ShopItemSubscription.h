#pragma once
#include "platform/core/Event.h"
#include "progression/ShopItem.h"
#include "progression/SubscriptionItemType.h"

// A subscription product: every answer renews the subscriber perks; only a
// fresh purchase counts as money spent.
class ShopItemSubscription : public ShopItem {
public:
    static engine::Event<>& OnSubscriptionActive();

    SubscriptionItemType subscriptionType = SubscriptionItemType::None;

    SubscriptionItemType SubscriptionType() const { return subscriptionType; }
    void PurchaseComplete(KXTransactionState transactionState) override;

    template <class V>
    void Fields(V& v) {
        ShopItem::Fields(v);
        v("subscriptionType", subscriptionType);
    }
};
