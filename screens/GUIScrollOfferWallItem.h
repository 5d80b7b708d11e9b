/*
 * Declares a row that holds a button and an idle effect instead of a bat. While enabled it listens
 * to the button and plays the effect; a tap records the visit, or opens a popup when there is no
 * network. It clears the effect when the list starts hiding.
 */
#pragma once
#include "guikit/layout/GUILayouter.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "screens/GUIScrollBase.h"

class ParticleSystemHandler;

// The row that advertises the offer wall.
class GUIScrollOfferWallItem : public GUIScrollBase {
public:
    static constexpr const char* IdleEffectName = "FxBitsChoosingPopupGemsIdleShine";

    engine::Ref<GUILayouter> rootLayouter;
    engine::Ref<engine::UIItem> offerwallButton;
    engine::Ref<engine::Transform> idleEffectTransform;

    template <class V>
    void Fields(V& v) {
        v("rootLayouter", rootLayouter);
        v("offerwallButton", offerwallButton);
        v("idleEffectTransform", idleEffectTransform);
    }

    void OnEnable() override;
    void OnDisable() override;
    void BitsChoosingPopup_OnPrePopupHide() override;

private:
    void OfferwallButton_OnClick();

    engine::Ref<ParticleSystemHandler> idleEffectHandler;
};
