/*
 * Shows one of three tutorial hints at a time and blocks touches briefly when it appears.
 * Initialize must come first: it stores the world point that EnableAbilityTutorial later projects
 * to the screen. EnableTutorialAnimation then does the switching for the hint it is given.
 */
#include "screens/TutorialSubScreen.h"

#include "guikit/layout/GUILayoutCell.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TutorialSubScreen);

void TutorialSubScreen::Initialize(GUILayoutCell* parentCell, engine::Vector3 tutorialPosition) {
    tutorialWorldPosition = tutorialPosition;
    if (parentCell && rootLayouter) parentCell->layoutHandlerObjects.emplace_back(rootLayouter.get());
    for (TweensControlInfo* info : {&tapTutorialControlInfo, &kickTutorialControlInfo, &abilityTutorialControlInfo}) {
        if (GUIControl* control = info->Control()) control->HideImmediately();
        info->InitializeOffsetCellPosition(tutorialPosition);
    }
}

void TutorialSubScreen::EnableTutorialAnimation(TweensControlInfo& tutorialControlInfo, bool isEnabled) {
    GUIControl* chosen = tutorialControlInfo.Control();
    if (!isEnabled) {
        // Only the given hint is hidden. A touch blocker that is still up keeps its timer and is
        // released by the running coroutine.
        if (chosen && !chosen->IsHidden()) chosen->Hide();
        return;
    }
    for (TweensControlInfo* info : {&tapTutorialControlInfo, &kickTutorialControlInfo, &abilityTutorialControlInfo}) {
        if (GUIControl* control = info->Control()) control->HideImmediately();
    }
    if (chosen) chosen->Show();
    // Stops the release timer of an earlier hint, which would otherwise lift the new block before
    // its full delay.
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
    // The ability comes in flight, far from where the run began: the hint
    // stays over the level's point while that is well inside the screen,
    // else it takes the screen's middle.
    if (isEnabled) {
        engine::Vector3 p = TweensControlInfo::ScreenPointOf(tutorialWorldPosition);
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        // On a screen 1000 wide, x may lie from 200 to 800; at x = 150 the hint moves to the
        // middle on both axes, even if y was in range.
        if (p.x < 0.2f * w || p.x > 0.8f * w || p.y < 0.2f * h || p.y > 0.8f * h) p = {0.5f * w, 0.5f * h, 0.0f};
        // Placed before EnableTutorialAnimation shows it, so the hint doesn't appear at its old
        // position first.
        abilityTutorialControlInfo.PlaceAtScreenPoint(p);
    }
    EnableTutorialAnimation(abilityTutorialControlInfo, isEnabled);
}
