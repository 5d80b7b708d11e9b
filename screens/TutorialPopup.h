#pragma once
#include <vector>

#include "guikit/tweens/TransformTweens.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"
#include "progression/TutorialType.h"
#include "screens/GUIPopup.h"
#include "screens/TutorialPopupAnimationInfo.h"

// Shows how an obstacle kind behaves the first time the player meets it: a
// looping animation, and a claim button that pops in after its first cycle.
class TutorialPopup : public GUIPopup {
public:
    std::vector<engine::Ref<TutorialPopupAnimationInfo>> tutorialsAnimations;
    engine::Ref<engine::UIItem> claimButton;
    engine::Ref<Modules::Legacy::Tweens::TweenScale> buttonTweenScale;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("tutorialsAnimations", tutorialsAnimations);
        v("claimButton", claimButton);
        v("buttonTweenScale", buttonTweenScale);
    }

    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void ShowAnimationByType(TutorialType tutorialType, engine::Action<> finishedDelegate);
    void ClaimButton_OnClick();

    void OnEnable() override;
    void OnDisable() override;

private:
    void PopInClaimButton();

    bool isBannerShowing = false;
};
