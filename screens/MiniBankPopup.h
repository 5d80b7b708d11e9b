/*
 * Pairs a slot component that sells one currency pack with a popup that closes after a sale. The
 * two are joined by the slot's static purchase event: the slot raises it, and the popup subscribes
 * while enabled. The public fields are passed by name to a visitor in Fields, while the shop item,
 * the purchase flow and the effect handlers are private state filled at run time.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/ShopItem.h"
#include "progression/ShopItemCurrency.h"
#include "progression/ShopItemType.h"
#include "screens/GUIPopup.h"
#include "world/ParticleSystemHandler.h"

namespace storeoffer {
// Only declared here, so the slot's destructor has to be defined where the full type is known:
// std::unique_ptr cannot delete an incomplete type.
class PurchaseFlow;
}

// One pack of the mini bank; it grants its own currency when bought.
class GUIMiniBankSlot : public engine::Component {
public:
    ShopItemType shopItemSaleType = ShopItemType::None;
    engine::Ref<SpriteTextMesh> headerLabel;
    std::string headerName;
    engine::Ref<engine::BaseSprite> coinsSprite;
    std::string spriteCollection;
    std::string coinsSpriteName;
    engine::Ref<SpriteTextMesh> coinsLabel;
    engine::Ref<SpriteTextMesh> profitLabel;
    engine::Ref<SpriteTextMesh> priceLabel;
    engine::Ref<engine::GameObject> priceGroup;
    engine::Ref<engine::GameObject> loadingGroup;
    engine::Ref<engine::UIItem> buyButton;

    template <class V>
    void Fields(V& v) {
        v("shopItemSaleType", shopItemSaleType);
        v("headerLabel", headerLabel);
        v("headerName", headerName);
        v("coinsSprite", coinsSprite);
        v("spriteCollection", spriteCollection);
        v("coinsSpriteName", coinsSpriteName);
        v("coinsLabel", coinsLabel);
        v("profitLabel", profitLabel);
        v("priceLabel", priceLabel);
        v("priceGroup", priceGroup);
        v("loadingGroup", loadingGroup);
        v("buyButton", buyButton);
    }

    static engine::Event<>& OnMiniBankItemPurchased();

    GUIMiniBankSlot();
    ~GUIMiniBankSlot() override;

    void OnEnable() override;
    void OnDisable() override;
    void BuyButton_OnClick();
    ShopItemCurrency* Product() const;

private:
    // The argument is there to match the price event's signature, and its default lets OnEnable
    // call the method directly.
    void SetPrice(ShopItem* = nullptr);

    // Looked up again at each OnEnable; null when the shop yields no currency pack for
    // shopItemSaleType.
    engine::Ref<ShopItem> shopItem;
    std::unique_ptr<storeoffer::PurchaseFlow> purchase;
};

// Offers currency packs; closes as soon as one is bought.
class MiniBankPopup : public GUIPopup {
public:
    static constexpr const char* SparkleEffectName = "FxPopupMiniBankSparkle";

    std::vector<engine::Ref<engine::Transform>> effectsParentsTransforms;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("effectsParentsTransforms", effectsParentsTransforms);
    }

    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Relies on the short Hide() that the using-declaration brings in; the four-argument override
    // would otherwise conceal it.
    void GUIMiniBankSlot_OnMiniBankItemPurchased() { Hide(); }

    // Filled by Show with one handler for each anchor whose effect could be made, and handed to
    // ClearEffects by Hide.
    std::vector<engine::Ref<ParticleSystemHandler>> effectsHandlers;
};
