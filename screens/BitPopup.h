/*
 * Joins the bat's picture, distance label, shine and claim button to a single static event that
 * tells listeners the bat was claimed.
 */
#pragma once
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/sprites/BaseSprite.h"
#include "screens/GUIPopup.h"

class ParticleSystemHandler;

// Announces a newly obtained bat with the player's best distance; its claim
// lets the bat manager open the next queued bat.
class BitPopup : public GUIPopup {
public:
    static constexpr const char* TopLeftKey = "ui.popup.bit.label.central.top.left";
    static constexpr const char* TopRightKey = "ui.popup.bit.label.central.top.right";
    static constexpr const char* ShineEffectName = "FxPopupSecondChestShineIdle";

    engine::Ref<engine::BaseSprite> bitSprite;
    engine::Ref<SpriteTextMesh> topLabel;
    engine::Ref<engine::UIItem> claimButton;
    engine::Ref<engine::Transform> effectParentTransform;

    template <class V>
    void Fields(V& v) {
        // The visitor sees the inherited popup fields only through this call.
        GUIPopup::Fields(v);
        v("bitSprite", bitSprite);
        v("topLabel", topLabel);
        v("claimButton", claimButton);
        v("effectParentTransform", effectParentTransform);
    }

    static engine::Event<>& OnBitReceived();

    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ClaimButton_OnClick();
    void GUIPopup_OnHide(GUIPopup* popup);

    // Replaced by each Show and given up by Hide, which clears it before the base popup starts
    // hiding.
    engine::Ref<ParticleSystemHandler> shineEffectHandler;
    // Goes up at the first tap and is not lowered again, so later taps on the same object do
    // nothing. While it is false, hiding raises no OnBitReceived.
    bool isClaimed = false;
};
