/*
 * Sells the double-coins shop item. Enabling looks the item up and listens to its price and the
 * buy button; showing paints the price and makes the sparkle; a tap starts the purchase flow,
 * whose callback records the sale and hides the popup. SetPrice and the buy handler both work on
 * the item found in OnEnable, so OnEnable has to come first.
 */
#include "screens/DoubleCoinsPopup.h"

#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/ShopItem.h"
#include "progression/ShopManager.h"
#include "screens/StoreOfferSupport.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(DoubleCoinsPopup);

DoubleCoinsPopup::DoubleCoinsPopup() : purchase(std::make_unique<storeoffer::PurchaseFlow>(this)) {}
DoubleCoinsPopup::~DoubleCoinsPopup() = default;

void DoubleCoinsPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (buyButton) buyButton->OnClick += {this, &DoubleCoinsPopup::BuyButton_OnClick};
    ShopManager* shop = ShopManager::InstanceIfExist();
    // Without a shop manager the item stays null, and a tap on the button then returns at once.
    doubleCoinsShopItem = shop ? shop->ShopItemByType(ShopItemType::DoubleCoinsSale) : nullptr;
    if (doubleCoinsShopItem) doubleCoinsShopItem->OnPriceChanged += {this, &DoubleCoinsPopup::SetPrice};
}

void DoubleCoinsPopup::OnDisable() {
    if (buyButton) buyButton->OnClick -= {this, &DoubleCoinsPopup::BuyButton_OnClick};
    if (doubleCoinsShopItem) doubleCoinsShopItem->OnPriceChanged -= {this, &DoubleCoinsPopup::SetPrice};
    // Runs on each disable, whether or not a purchase was started.
    purchase->Undo();
    GUIPopup::OnDisable();
}

void DoubleCoinsPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    SetPrice();
    // An effect that is still held is kept, so a second Show without a Hide does not stack another
    // sparkle.
    if (!sparkleEffectHandler)
        sparkleEffectHandler = storeoffer::MakeEffect(SparkleEffectName, effectParentTransform.get(), true);
}

void DoubleCoinsPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    storeoffer::ClearEffect(sparkleEffectHandler);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void DoubleCoinsPopup::SetPrice(ShopItem*) {
    storeoffer::ShowPrice(doubleCoinsShopItem.get(), priceLabel.get(), priceRoot.get(), loadingRoot.get());
}

void DoubleCoinsPopup::BuyButton_OnClick() {
    ShopItem* item = doubleCoinsShopItem.get();
    // An item already bought cannot start a second purchase.
    if (!item || item->Bought()) return;
    if (!storeoffer::IsOnline()) return storeoffer::ShowNoInternet(true);
    // The callback reaches the popup through this reference and tests it before hiding, so the
    // shop's flag is set even when the popup is gone by then.
    const engine::Ref<DoubleCoinsPopup> self(this);
    purchase->Start(
        item,
        [self](ShopItem*) {
            if (ShopManager* shop = ShopManager::InstanceIfExist()) shop->SetIsDoubleCoinsBought(true);
            if (DoubleCoinsPopup* popup = self.get()) popup->Hide();
        },
        nullptr);
}
