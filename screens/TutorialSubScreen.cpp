#include "screens/TutorialSubScreen.h"

#include "guikit/layout/GUILayoutCell.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TutorialSubScreen);

void TutorialSubScreen::Initialize(GUILayoutCell* parentCell, engine::Vector3 tutorialPosition) {
    if (parentCell && rootLayouter) parentCell->layoutHandlerObjects.emplace_back(rootLayouter.get());
    for (TweensControlInfo* info : {&tapTutorialControlInfo, &kickTutorialControlInfo, &abilityTutorialControlInfo}) {
        if (GUIControl* control = info->Control()) control->HideImmediately();
        info->InitializeOffsetCellPosition(tutorialPosition);
    }
}

void TutorialSubScreen::EnableTutorialAnimation(TweensControlInfo& tutorialControlInfo, bool isEnabled) {
    GUIControl* chosen = tutorialControlInfo.Control();
    if (!isEnabled) {
        if (chosen && !chosen->IsHidden()) chosen->Hide();
        return;
    }
    for (TweensControlInfo* info : {&tapTutorialControlInfo, &kickTutorialControlInfo, &abilityTutorialControlInfo}) {
        if (GUIControl* control = info->Control()) control->HideImmediately();
    }
    if (chosen) chosen->Show();
    StopAllCoroutines();
    if (touchBlocker) touchBlocker->SetEnabled(true);
    StartCoroutine(ReleaseTouchBlocker(delayBeforeTutorialPass));
}

// Real time: the tutorial's freeze slows game time almost to a stop.
engine::Routine TutorialSubScreen::ReleaseTouchBlocker(float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    if (touchBlocker) touchBlocker->SetEnabled(false);
}

void TutorialSubScreen::EnableAbilityTutorial(bool isEnabled) {
    if (abilityTapSprite && !tapToBumpSpriteName.empty()) abilityTapSprite->SetSprite(tapToBumpSpriteName);
    EnableTutorialAnimation(abilityTutorialControlInfo, isEnabled);
}
