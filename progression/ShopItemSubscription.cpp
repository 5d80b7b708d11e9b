/*
 * Completes a subscription without the base class's Bought check, so a repeated answer raises both
 * events again. Only the Purchased state adds to the statistics; the item's own listeners hear
 * before those of the shared event.
 */
#include "progression/ShopItemSubscription.h"

#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ShopItemSubscription);

engine::Event<>& ShopItemSubscription::OnSubscriptionActive() {
    static engine::Event<> event;
    static engine::StaticReset reset{"ShopItemSubscription", [] { event = engine::Event<>{}; }};
    return event;
}

void ShopItemSubscription::PurchaseComplete(KXTransactionState transactionState) {
    if (transactionState == KXTransactionState::Purchased) CountPurchase();
    OnItemPurchased.Invoke(this);
    OnSubscriptionActive().Invoke();
}
