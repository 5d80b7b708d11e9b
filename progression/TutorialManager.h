/*
 * Declares the singleton that other code asks whether a tutorial is running, whether the ability
 * or the upgrades are available and which slow motion settings apply. Its state has three layers:
 * finished flags in the stored settings, active flags derived from them by
 * RecalculateActiveTutorials, and freeze flags for the hint being shown. The public handlers are
 * the entry points for game events and move the state from one layer to the next.
 */
#pragma once
#include <memory>
#include <string>

#include "flight/FlyingCharacterState.h"
#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "progression/TutorialType.h"
#include "progression/UpgradeType.h"

class FlyingCharacter;
class GUIScreen;
class TutorialSubScreen;
namespace Modules::General {
class SchedulerTask;
}
// The fixed underlying type makes this declaration enough for the by-value member and parameter
// below, without including the full enum.
enum class LevelState : int;

// Leads new players through the hit, amazing-hit, ability and upgrade
// tutorials in that order, keeps which are done in the stored settings and
// drives the slow motion; also remembers which obstacle tutorials were seen.
class TutorialManager : public SingletonBehaviour<TutorialManager> {
public:
    // Names under which progress is saved; renaming one makes the matching stage count as
    // unfinished again, because the getters default to false.
    static constexpr const char* HitTutorialFinishedKey = "is_hit_tutorial_finished";
    static constexpr const char* AmazingHitTutorialFinishedKey = "is_amazing_hit_tutorial_finished";
    static constexpr const char* RumblehornAbilityTutorialFinishedKey = "is_rumblehorn_ability_tutorial_finished";
    static constexpr const char* UpgradeTutorialFinishedKey = "is_upgrade_tutorial_finished";
    static constexpr const char* TutorialOneEventSentKey = "is_tutorial_one_event_sent";

    // Time scale to slow down to, and the durations for getting there and back to 1. The plain and
    // the amazing hit each have their own set.
    struct HitTutorialInfo {
        float timeScale = 0.1f;
        float timeScaleDecreasingDuration = 0.1f;
        float timeScaleIncreasingDuration = 0.2f;
        template <class V>
        void Fields(V& v) {
            v("timeScale", timeScale);
            v("timeScaleDecreasingDuration", timeScaleDecreasingDuration);
            v("timeScaleIncreasingDuration", timeScaleIncreasingDuration);
        }
    };

    // The start number is the lowest match count at which the Finish state releases the hit
    // freeze; the finish number is the highest at which misses may trigger a recalculation. Both
    // limits are inclusive.
    int matchNumberForHitTutorialStart = 0;
    int matchNumberForHitTutorialFinish = 2;
    // Delay between the start of the wait for the kick and the slow motion; a kick within it
    // cancels the freeze.
    float hitTutorialSecondsBeforeFreezeJump = 1.0f;
    int minMissCountForHitTutorial = 3;
    HitTutorialInfo hitTutorialInfo;
    HitTutorialInfo amazingHitTutorialInfo;
    int maxMatchesCountForUpgradeTutorial = 0;
    int minSkippedUpgradesForUpgradeTutorial = 5;
    // Works as a switch: PassTutorial does nothing when this is empty, and any other text lets it
    // run.
    std::string passTutorial = "PassTutorial";

    template <class V>
    void Fields(V& v) {
        // A new tunable member must be listed here as well, or the visitor never sees it.
        v("matchNumberForHitTutorialStart", matchNumberForHitTutorialStart);
        v("matchNumberForHitTutorialFinish", matchNumberForHitTutorialFinish);
        v("hitTutorialSecondsBeforeFreezeJump", hitTutorialSecondsBeforeFreezeJump);
        v("minMissCountForHitTutorial", minMissCountForHitTutorial);
        v("hitTutorialInfo", hitTutorialInfo);
        v("amazingHitTutorialInfo", amazingHitTutorialInfo);
        v("maxMatchesCountForUpgradeTutorial", maxMatchesCountForUpgradeTutorial);
        v("minSkippedUpgradesForUpgradeTutorial", minSkippedUpgradesForUpgradeTutorial);
        v("passTutorial", passTutorial);
    }

    // Derived state, rebuilt from the stored flags by RecalculateActiveTutorials, so a value
    // written from outside lasts only until the next recalculation. During the amazing hit the
    // first two are both true.
    bool isHitTutorialActive = false;
    bool isAmazingHitTutorialActive = false;
    bool isRumblehornAbilityTutorialActive = false;
    bool isUpgradeTutorialActive = false;

    static engine::Event<>& OnUpgradeTutorialFinished();
    // The stored key of an obstacle tutorial; null for None or an unknown value.
    static const char* ObstacleTutorialKey(TutorialType type);

    void Awake() override;
    void OnDestroy() override;

    bool IsAnyTutorialActive() const;
    bool IsAbilityAvailable() const;
    // Upgrades open once the upgrade tutorial is stored as finished, which PassTutorial can also
    // bring about.
    bool IsUpgradesAvailable() const { return IsUpgradeTutorialFinished(); }

    bool IsHitTutorialFinished() const;
    void SetIsHitTutorialFinished(bool value);
    bool IsAmazingHitTutorialFinished() const;
    void SetIsAmazingHitTutorialFinished(bool value);
    bool IsRumblehornAbilityTutorialFinished() const;
    // Sends "tutorial_1_finish" the first time it is stored as finished.
    void SetIsRumblehornAbilityTutorialFinished(bool value);
    bool IsUpgradeTutorialFinished() const;
    void SetIsUpgradeTutorialFinished(bool value);
    bool IsHitTutorialFinishedMoreThanOneTime() const;

    bool IsHitTutorialActive() const { return isHitTutorialActive; }
    bool IsAmazingHitTutorialActive() const { return isAmazingHitTutorialActive; }
    bool IsRumblehornAbilityTutorialActive() const { return isRumblehornAbilityTutorialActive; }
    bool IsUpgradeTutorialActive() const { return isUpgradeTutorialActive; }
    bool IsHitTutorialFreezeActive() const { return isHitTutorialFreezeActive; }
    void SetIsHitTutorialFreezeActive(bool value);
    bool IsAbilityTutorialFreezeActive() const { return isAbilityTutorialFreezeActive; }
    void SetIsAbilityTutorialFreezeActive(bool value);
    TutorialType CurrentTutorialType() const { return currentTutorialType; }
    // Returns a reference to the member, whose contents change when another stage is chosen; copy
    // it to keep the old settings.
    const HitTutorialInfo& CurrentHitTutorialInfo() const { return currentHitTutorialInfo; }
    engine::Vector3 MiniHelpPosition() const;
    // The run screen's hints; none while no run screen exists.
    TutorialSubScreen* Tutorial();

    void RecalculateActiveTutorials();
    void ShowAnimationPopupByType(TutorialType type);
    bool IsTutorialAniamtionAvailable(TutorialType type) const;
    void StartRumblehornAbilityMiniHelp();
    void StopRumblehornAbilityMiniHelp(bool canDisableAbility);
    void PassTutorial();

    void GameManager_OnGamePreLoad() { RecalculateActiveTutorials(); }
    void TutorialPopupAnimationInfo_OnAnimationCycleEnded(TutorialType type);
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType type);
    void Level_OnLevelStateChanged(LevelState state, engine::Vector3 position);
    void FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* character, FlyingCharacterState state);
    void GameScreen_OnMainButtonClicked();
    void GUIScreen_OnHide(GUIScreen* screen);
    void StatisticsManager_OnMissCountChanged(int count);

private:
    void SendTutorialEvent(const char* eventName);
    void EnableHitFreeze();
    void CancelHitFreezeTask();

    bool isHitTutorialFreezeActive = false;
    bool isAbilityTutorialFreezeActive = false;
    // Stays true after the freeze itself has ended, which is what keeps the ability usable for the
    // rest of the flight.
    bool isAbilityTutorialFreezeWasActivated = false;
    // Reset when a wait for the kick begins in a hit or ability tutorial, so one miss affects only
    // that attempt.
    bool isMissed = false;
    // Set when the mini help stops, so that a run which never showed the hint does not complete
    // the ability tutorial.
    bool canFinishRumblehornAbilityTutorial = false;
    // A copy, not a reference to one of the two tunable sets, so later changes to those show only
    // after a recalculation.
    HitTutorialInfo currentHitTutorialInfo;
    TutorialType currentTutorialType = TutorialType::None;
    // The pending hit freeze: a kick before it fires must not slow the flight.
    std::shared_ptr<Modules::General::SchedulerTask> hitFreezeTask;
    LevelState levelState{};
    engine::Ref<TutorialSubScreen> tutorial;
};
