/*
 * Declares the bat row tied to the subscription, with two extra effects and an animated button.
 * The animation's Complete event is heard while the row is enabled, and each completion schedules
 * the next play. The effects are created by the label update and cleared with the common ones when
 * the popup starts hiding.
 */
#pragma once
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Transform.h"
#include "screens/GUIScrollItem.h"

namespace engine {
class TrackEntry;
}

// A subscriber's bat: its offer while locked, with a button animation that
// repeats after a pause.
class GUIScrollSubscriptionItem : public GUIScrollItem {
public:
    static constexpr const char* LightningEffectName = "FxBitsChoosingPopupHammerLightning";

    engine::Ref<engine::Transform> bitIdleEffectParentTransform;
    engine::Ref<engine::Transform> specialIdleEffectParentTransform;
    engine::Ref<engine::GameObject> subscriptionLayouterObject;
    engine::Ref<engine::SkeletonAnimation> buttonAnimation;
    // The clip replayed on track 0 after each pause.
    std::string buttonAnimationName;
    // Seconds from the end of one play to the start of the next.
    float delayBetweenAnimations = 2.0f;

    template <class V>
    void Fields(V& v) {
        GUIScrollItem::Fields(v);
        v("bitIdleEffectParentTransform", bitIdleEffectParentTransform);
        v("specialIdleEffectParentTransform", specialIdleEffectParentTransform);
        v("subscriptionLayouterObject", subscriptionLayouterObject);
        v("buttonAnimation", buttonAnimation);
        v("buttonAnimationName", buttonAnimationName);
        v("delayBetweenAnimations", delayBetweenAnimations);
    }

    void OnEnable() override;
    void OnDisable() override;
    bool IsAvailable() override { return true; }
    void UpdateUniqueLabels(bool isElementsVisible) override;
    void StartBitGettingProcess() override;
    void BitsChoosingPopup_OnPrePopupHide() override;

private:
    void ButtonAnimation_OnComplete(engine::TrackEntry* entry);

    engine::Ref<ParticleSystemHandler> bitIdleEffect;
    engine::Ref<ParticleSystemHandler> specialIdleEffect;
};
