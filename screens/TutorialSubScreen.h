#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "screens/TweensControlInfo.h"

class GUILayoutCell;

// The run's tutorial hints over the run screen. Only what the run screen
// calls so far.
class TutorialSubScreen : public engine::Component {
public:
    void Initialize(GUILayoutCell* parentCell, engine::Vector3 tutorialPosition) {
        (void)parentCell;
        (void)tutorialPosition;
    }
    void EnableTutorialAnimation(TweensControlInfo& tutorialControlInfo, bool isEnabled) {
        (void)tutorialControlInfo;
        (void)isEnabled;
    }
    void EnableAbilityTutorial(bool isEnabled) { (void)isEnabled; }
    void EnableKickTutorial(bool isEnabled) { (void)isEnabled; }
    void EnableTapTutorial(bool isEnabled) { (void)isEnabled; }
};
