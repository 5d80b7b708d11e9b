/*
 * Declares a popup tied to one shop item, with its scene references listed in Fields. The base
 * popup's show, hide, enable and disable steps are overridden to keep the price, the sparkle and
 * the purchase in step with the popup.
 */
#pragma once
#include <memory>

#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "progression/ShopItem.h"
#include "screens/GUIPopup.h"
#include "world/ParticleSystemHandler.h"

namespace storeoffer {
class PurchaseFlow;
}

// Sells the double-coins pack.
class DoubleCoinsPopup : public GUIPopup {
public:
    static constexpr const char* SparkleEffectName = "FxPopupDoubleCoinsSparkle";

    engine::Ref<engine::UIItem> buyButton;
    engine::Ref<engine::GameObject> priceRoot;
    engine::Ref<engine::GameObject> loadingRoot;
    engine::Ref<SpriteTextMesh> priceLabel;
    engine::Ref<engine::Transform> effectParentTransform;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("buyButton", buyButton);
        v("priceRoot", priceRoot);
        v("loadingRoot", loadingRoot);
        v("priceLabel", priceLabel);
        v("effectParentTransform", effectParentTransform);
    }

    // Defined in the .cpp, as is the destructor, because the unique_ptr needs the full
    // PurchaseFlow type there while this header only forward-declares it.
    DoubleCoinsPopup();
    ~DoubleCoinsPopup() override;

    using GUIPopup::Hide;
    using GUIPopup::Show;
    // The using lines above keep the base's other overloads callable, among them the Hide()
    // without arguments that the purchase callback uses.
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void OnEnable() override;
    void OnDisable() override;

    void BuyButton_OnClick();

private:
    // The parameter only fits the price event's signature and is ignored; the default lets Show
    // call it directly.
    void SetPrice(ShopItem* = nullptr);

    engine::Ref<ShopItem> doubleCoinsShopItem;
    engine::Ref<ParticleSystemHandler> sparkleEffectHandler;
    std::unique_ptr<storeoffer::PurchaseFlow> purchase;
};
