#pragma once
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "screens/GUIPopup.h"

class ParticleSystemHandler;

// The small popup after the result story: looping penguins and hearts, and
// an OK button that closes it.
class EndGamePopup : public GUIPopup {
public:
    static constexpr const char* HeartsEffectName = "FxPopupHearts";

    engine::Ref<engine::UIItem> okButton;
    engine::Ref<engine::SkeletonAnimation> penguinsSkeletonAnimation;
    std::string animationName;
    engine::Ref<engine::Transform> effectParentTransform;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("okButton", okButton);
        v("penguinsSkeletonAnimation", penguinsSkeletonAnimation);
        v("animationName", animationName);
        v("effectParentTransform", effectParentTransform);
    }

    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void OkButton_OnClick();

    ParticleSystemHandler* MainEffect() const { return mainEffect.get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Made on the first show and kept for the popup's life.
    engine::Ref<ParticleSystemHandler> mainEffect;
};
