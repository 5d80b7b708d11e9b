/*
 * Switches three tutorial hints on and off, each held as a control with two spacer tweens that put
 * it over a spot. The kick and tap switches both go through EnableTutorialAnimation with their own
 * hint, while the ability switch is a method of its own. Placing is handed on to
 * TweensControlInfo, and IsTouchBlocked tells other code whether the blocker's collider is on at
 * the moment.
 */
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/BoxCollider.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/BaseSprite.h"
#include "screens/TweensControlInfo.h"

class GUILayoutCell;

// The run's tutorial hints over the run screen (tap, kick and ability). A
// touch blocker catches taps for a while of real time after a hint comes up,
// so the hint cannot be passed at once.
class TutorialSubScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> rootLayouter;
    TweensControlInfo tapTutorialControlInfo;
    TweensControlInfo kickTutorialControlInfo;
    TweensControlInfo abilityTutorialControlInfo;
    engine::Ref<engine::BoxCollider> touchBlocker;
    float delayBeforeTutorialPass = 0.5f;
    std::string tapToBumpSpriteName;
    engine::Ref<engine::BaseSprite> abilityTapSprite;

    template <class V>
    void Fields(V& v) {
        // The fields are handed over as lvalues under string keys, so a visitor can read or fill
        // them; each key has to stay paired with its member.
        v("rootLayouter", rootLayouter);
        v("tapTutorialControlInfo", tapTutorialControlInfo);
        v("kickTutorialControlInfo", kickTutorialControlInfo);
        v("abilityTutorialControlInfo", abilityTutorialControlInfo);
        v("touchBlocker", touchBlocker);
        v("delayBeforeTutorialPass", delayBeforeTutorialPass);
        v("tapToBumpSpriteName", tapToBumpSpriteName);
        v("abilityTapSprite", abilityTapSprite);
    }

    void Initialize(GUILayoutCell* parentCell, engine::Vector3 tutorialPosition);
    void EnableTutorialAnimation(TweensControlInfo& tutorialControlInfo, bool isEnabled);
    void EnableAbilityTutorial(bool isEnabled);
    void EnableKickTutorial(bool isEnabled) { EnableTutorialAnimation(kickTutorialControlInfo, isEnabled); }
    void EnableTapTutorial(bool isEnabled) { EnableTutorialAnimation(tapTutorialControlInfo, isEnabled); }
    // Static, so spacers that belong to no hint of this component can be placed by the same rule.
    // Either tween may be null, as a missing one is skipped.
    static void InitializeOffsetCellPosition(engine::Vector3 gameWorldPosition,
                                             Modules::Legacy::Tweens::TweenGUICellSize* rightTween,
                                             Modules::Legacy::Tweens::TweenGUICellSize* bottomTween) {
        TweensControlInfo::PlaceOffsetCells(gameWorldPosition, rightTween, bottomTween);
    }

    // A screen with no blocker set counts as not blocked, so the null test has to come before
    // enabled().
    bool IsTouchBlocked() const { return touchBlocker && touchBlocker->enabled(); }

private:
    engine::Routine ReleaseTouchBlocker(float delay);

    engine::Vector3 tutorialWorldPosition;
};
