#pragma once
#include "framework/SingletonBehaviour.h"
#include "progression/TutorialType.h"

// The tutorials. Only what the course generator reads and calls so far; no
// tutorial runs yet.
class TutorialManager : public SingletonBehaviour<TutorialManager> {
public:
    bool isHitTutorialActive = false;
    bool isAmazingHitTutorialActive = false;
    bool isRumblehornAbilityTutorialActive = false;
    bool isUpgradeTutorialActive = false;

    bool IsHitTutorialActive() const { return isHitTutorialActive; }
    bool IsAmazingHitTutorialActive() const { return isAmazingHitTutorialActive; }
    bool IsRumblehornAbilityTutorialActive() const { return isRumblehornAbilityTutorialActive; }
    bool IsRumblehornAbilityTutorialFinished() const;
    TutorialType CurrentTutorialType() const { return currentTutorialType; }

    void ShowAnimationPopupByType(TutorialType type);
    bool IsTutorialAniamtionAvailable(TutorialType type) const;
    void StartRumblehornAbilityMiniHelp();
    void StopRumblehornAbilityMiniHelp(bool isNeedFinishTutorial);

private:
    TutorialType currentTutorialType = TutorialType::None;
};
