/*
 * Runs a popup that sells currency packs. Each slot looks up its pack in the shop when enabled,
 * fills its labels from it and follows price changes until disabled. A tap on the buy button
 * starts the slot's purchase flow, whose callback credits gems or coins and then raises one static
 * event shared by the slots. The popup listens to that event while enabled and hides itself, so a
 * slot needs no pointer to its popup.
 */
#include "screens/MiniBankPopup.h"

#include <string>

#include "guikit/LocalisationManager.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/ShopItemCurrency.h"
#include "progression/ShopManager.h"
#include "progression/StatisticsManager.h"
#include "screens/StoreOfferSupport.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(GUIMiniBankSlot);
ENGINE_REGISTER_COMPONENT(MiniBankPopup);

// A function-local static is built on first use, so it exists no matter whether a slot or the
// popup asks first. The reset lambda swaps in an empty event, which drops the handlers subscribed
// until then.
engine::Event<>& GUIMiniBankSlot::OnMiniBankItemPurchased() {
    static engine::Event<> event;
    static engine::StaticReset reset{"GUIMiniBankSlot", [] { event = engine::Event<>{}; }};
    return event;
}

// [SECTION] Slot

GUIMiniBankSlot::GUIMiniBankSlot() : purchase(std::make_unique<storeoffer::PurchaseFlow>(this)) {}
GUIMiniBankSlot::~GUIMiniBankSlot() = default;

ShopItemCurrency* GUIMiniBankSlot::Product() const { return dynamic_cast<ShopItemCurrency*>(shopItem.get()); }

void GUIMiniBankSlot::OnEnable() {
    ShopManager* shop = ShopManager::InstanceIfExist();
    // A missing shop or an item of another class leaves shopItem null. The labels that need a pack
    // are then skipped, while header, sprite, price and button are still set up.
    shopItem = shop ? dynamic_cast<ShopItemCurrency*>(shop->ShopItemByType(shopItemSaleType)) : nullptr;
    if (ShopItemCurrency* pack = Product()) {
        pack->OnPriceChanged += {this, &GUIMiniBankSlot::SetPrice};
        if (coinsLabel) coinsLabel->SetText(std::to_string(pack->CurrencySum()));
        if (profitLabel) {
            profitLabel->SetText("+" + std::to_string(pack->CurrencyProfit()) + " " +
                                 LocalisationManager::LocalizedStringOrSource("ui.popup.mini.bank.label.profit"));
        }
    }
    if (headerLabel) headerLabel->SetText(LocalisationManager::LocalizedStringOrSource(headerName));
    if (coinsSprite && !coinsSpriteName.empty()) {
        if (spriteCollection.empty())
            coinsSprite->SetSprite(coinsSpriteName);
        else
            coinsSprite->SetSprite(spriteCollection, coinsSpriteName);
    }
    // The price event reports later changes, so the current price has to be drawn once by hand.
    SetPrice();
    if (buyButton) buyButton->OnClick += {this, &GUIMiniBankSlot::BuyButton_OnClick};
}

void GUIMiniBankSlot::OnDisable() {
    if (buyButton) buyButton->OnClick -= {this, &GUIMiniBankSlot::BuyButton_OnClick};
    if (shopItem) shopItem->OnPriceChanged -= {this, &GUIMiniBankSlot::SetPrice};
    purchase->Undo();
}

void GUIMiniBankSlot::SetPrice(ShopItem*) {
    storeoffer::ShowPrice(shopItem.get(), priceLabel.get(), priceGroup.get(), loadingGroup.get());
}

void GUIMiniBankSlot::BuyButton_OnClick() {
    if (!storeoffer::IsOnline()) return storeoffer::ShowNoInternet(true);
    if (!Product()) return;
    purchase->Start(
        Product(),
        [](ShopItem* bought) {
            // The callback captures nothing and works from the item it is given, so the credit
            // does not depend on the slot.
            auto* pack = dynamic_cast<ShopItemCurrency*>(bought);
            StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
            if (pack && statistics) {
                const auto sum = static_cast<float>(pack->CurrencySum());
                const auto profit = static_cast<float>(pack->CurrencyProfit());
                if (pack->GetCurrencyType() == CurrencyType::Gems) {
                    // Base and bonus are credited in two calls: a sum of 500 with a profit of 100
                    // adds 600. Currencies other than gems and coins add nothing.
                    statistics->AddGems(sum);
                    statistics->AddGems(profit);
                } else if (pack->GetCurrencyType() == CurrencyType::Coins) {
                    statistics->AddCoins(sum);
                    statistics->AddCoins(profit);
                }
            }
            // Raised after the credit, since the popup's handler starts hiding the popup.
            OnMiniBankItemPurchased().Invoke();
        },
        nullptr);
}

// [SECTION] Popup

void MiniBankPopup::OnEnable() {
    GUIPopup::OnEnable();
    GUIMiniBankSlot::OnMiniBankItemPurchased() += {this, &MiniBankPopup::GUIMiniBankSlot_OnMiniBankItemPurchased};
}

void MiniBankPopup::OnDisable() {
    GUIMiniBankSlot::OnMiniBankItemPurchased() -= {this, &MiniBankPopup::GUIMiniBankSlot_OnMiniBankItemPurchased};
    GUIPopup::OnDisable();
}

void MiniBankPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    for (const auto& anchor : effectsParentsTransforms) {
        // An effect that could not be made is not stored, so the list holds no null handlers.
        if (ParticleSystemHandler* handler = storeoffer::MakeEffect(SparkleEffectName, anchor.get(), true))
            effectsHandlers.emplace_back(handler);
    }
}

void MiniBankPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    storeoffer::ClearEffects(effectsHandlers);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}
