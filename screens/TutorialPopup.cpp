/*
 * Plays the animation for the current tutorial type and brings in the claim button after its first
 * cycle. Show puts the ad banner away and starts the matching entry, whose delegate leads to
 * PopInClaimButton; ClaimButton_OnClick hides the popup and brings the banner back if there was
 * one.
 */
#include "screens/TutorialPopup.h"

#include "flight/CustomAdvertisingManager.h"
#include "framework/CustomDebug.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(TutorialPopup);

void TutorialPopup::OnEnable() {
    GUIPopup::OnEnable();
    // Puts the button back at the start of its tween, so a popup enabled again doesn't begin with
    // the button already in.
    if (buttonTweenScale) buttonTweenScale->SetBeginStateImmediately();
    if (claimButton) claimButton->OnClick.Add({this, &TutorialPopup::ClaimButton_OnClick});
}

void TutorialPopup::OnDisable() {
    if (claimButton) claimButton->OnClick.Remove({this, &TutorialPopup::ClaimButton_OnClick});
    GUIPopup::OnDisable();
}

void TutorialPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance();
    // Read before HideBanner, because ClaimButton_OnClick needs to know whether a banner was up
    // beforehand.
    isBannerShowing = ads && ads->IsBannerShowing();
    if (isBannerShowing) ads->HideBanner();
    for (const auto& info : tutorialsAnimations) {
        if (info) info->gameObject()->SetActive(false);
    }
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    const TutorialType type = tutorials ? tutorials->CurrentTutorialType() : TutorialType::None;
    // The delegate runs long after this call, so it holds a Ref it can test, not a bare this.
    engine::Ref<TutorialPopup> self(this);
    ShowAnimationByType(type, [self] {
        if (self) self->PopInClaimButton();
    });
}

void TutorialPopup::PopInClaimButton() {
    if (buttonTweenScale) buttonTweenScale->SetEndState(0.0f, nullptr);
}

void TutorialPopup::ShowAnimationByType(TutorialType tutorialType, engine::Action<> finishedDelegate) {
    for (const auto& info : tutorialsAnimations) {
        if (!info || info->Type() != tutorialType) continue;
        // Activation comes first: the entry's OnEnable initializes the skeleton and subscribes to
        // Complete, which Show relies on to advance.
        info->gameObject()->SetActive(true);
        info->Show(std::move(finishedDelegate));
        return;
    }
    // Without its animation the popup could never be closed: the claim
    // button comes at once.
    CustomDebug::LogError(std::string("No tutorial animation for type : ") +
                          std::string(engine::EnumToString(tutorialType)));
    if (finishedDelegate) finishedDelegate();
}

void TutorialPopup::ClaimButton_OnClick() {
    // Copied so that the callback carries the value and never touches the popup after the hide.
    const bool wasBannerShowing = isBannerShowing;
    Hide([wasBannerShowing](GUIControl*) {
        if (!wasBannerShowing) return;
        if (CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance()) ads->ShowBanner();
    });
}
