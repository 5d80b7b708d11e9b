/*
 * Walks a new player through four stored stages and slows or stops the game while a hint is up.
 * RecalculateActiveTutorials turns the stored flags into active flags, which the event handlers
 * read to decide what to do. Level states drive the hit tutorials: waiting for the kick schedules
 * a freeze, a click or the finish ends it, and the finish stores the stage and recalculates. The
 * mini help calls open and close the ability hint, and the upgrade stage ends at the next upgrade.
 */
#include "progression/TutorialManager.h"

#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "framework/Scheduler.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreen.h"
#include "screens/GUIScreenManager.h"
#include "screens/GameScreen.h"
#include "screens/TutorialPopupAnimationInfo.h"
#include "screens/TutorialSubScreen.h"
#include "world/ObstacleManager.h"

ENGINE_REGISTER_COMPONENT(TutorialManager);

namespace {
engine::Event<>& upgradeTutorialFinished() {
    static engine::Event<> e;
    static engine::StaticReset reset{"TutorialManager", [] { e.Clear(); }};
    return e;
}
}  // namespace

engine::Event<>& TutorialManager::OnUpgradeTutorialFinished() { return upgradeTutorialFinished(); }

// These strings are keys of saved progress, so a changed one no longer finds the marks saved
// before. They do not follow the enumerator names: Snowman is stored under the ice hill key. None
// gets null, which callers must test for.
const char* TutorialManager::ObstacleTutorialKey(TutorialType type) {
    switch (type) {
        case TutorialType::Elk:
            return "is_elk_tutorial_finished";
        case TutorialType::Mushroom:
            return "is_mushroom_tutorial_finished";
        case TutorialType::KillerWhale:
            return "is_swimming_killer_whale_tutorial_finished";
        case TutorialType::Snowman:
            return "is_ice_hill_tutorial_finished";
        case TutorialType::Archer:
            return "is_ice_archer_tutorial_finished";
        case TutorialType::WalrusSeal:
            return "is_walrus_and_seal_tutorial_finished";
        default:
            return nullptr;
    }
}

// [SECTION] Lifecycle

void TutorialManager::Awake() {
    SingletonBehaviour::Awake();
    canFinishRumblehornAbilityTutorial = false;
    // Each delegate is bound to this object, so every subscription here needs its match in
    // OnDestroy; one left behind would call into a destroyed manager.
    TutorialPopupAnimationInfo::OnAnimationCycleEnded() +=
        {this, &TutorialManager::TutorialPopupAnimationInfo_OnAnimationCycleEnded};
    GameManager::OnGamePreLoad() += {this, &TutorialManager::GameManager_OnGamePreLoad};
    UpgradeManager::OnUpgradeLeveledUp() += {this, &TutorialManager::UpgradeManager_OnUpgradeLeveledUp};
    Level::OnLevelStateChanged() += {this, &TutorialManager::Level_OnLevelStateChanged};
    FlyingCharacter::OnFlyingCharacterStateChanged() +=
        {this, &TutorialManager::FlyingCharacter_OnFlyingCharacterStateChanged};
    GameScreen::OnMainButtonClicked() += {this, &TutorialManager::GameScreen_OnMainButtonClicked};
    GUIScreen::OnHide() += {this, &TutorialManager::GUIScreen_OnHide};
    StatisticsManager::OnMissCountChanged() += {this, &TutorialManager::StatisticsManager_OnMissCountChanged};
}

void TutorialManager::OnDestroy() {
    TutorialPopupAnimationInfo::OnAnimationCycleEnded() -=
        {this, &TutorialManager::TutorialPopupAnimationInfo_OnAnimationCycleEnded};
    GameManager::OnGamePreLoad() -= {this, &TutorialManager::GameManager_OnGamePreLoad};
    UpgradeManager::OnUpgradeLeveledUp() -= {this, &TutorialManager::UpgradeManager_OnUpgradeLeveledUp};
    Level::OnLevelStateChanged() -= {this, &TutorialManager::Level_OnLevelStateChanged};
    FlyingCharacter::OnFlyingCharacterStateChanged() -=
        {this, &TutorialManager::FlyingCharacter_OnFlyingCharacterStateChanged};
    GameScreen::OnMainButtonClicked() -= {this, &TutorialManager::GameScreen_OnMainButtonClicked};
    GUIScreen::OnHide() -= {this, &TutorialManager::GUIScreen_OnHide};
    StatisticsManager::OnMissCountChanged() -= {this, &TutorialManager::StatisticsManager_OnMissCountChanged};
    CancelHitFreezeTask();
    SingletonBehaviour::OnDestroy();
}

// [SECTION] Flags

bool TutorialManager::IsAnyTutorialActive() const {
    // The hit freeze counts on its own, so the answer stays true while it lasts even if the active
    // flags have been cleared.
    return isHitTutorialActive || isAmazingHitTutorialActive || isUpgradeTutorialActive ||
           isRumblehornAbilityTutorialActive || isHitTutorialFreezeActive;
}

// Locked during both hit tutorials, since the amazing one sets isHitTutorialActive too. In the
// ability tutorial it stays locked until StartRumblehornAbilityMiniHelp marks the freeze as
// activated.
bool TutorialManager::IsAbilityAvailable() const {
    if (isHitTutorialActive) return false;
    return !(isRumblehornAbilityTutorialActive && !isAbilityTutorialFreezeWasActivated);
}

bool TutorialManager::IsHitTutorialFinished() const { return CustomPrefs::GetBool(HitTutorialFinishedKey, false); }
void TutorialManager::SetIsHitTutorialFinished(bool value) { CustomPrefs::SetBool(HitTutorialFinishedKey, value); }

bool TutorialManager::IsAmazingHitTutorialFinished() const {
    return CustomPrefs::GetBool(AmazingHitTutorialFinishedKey, false);
}
void TutorialManager::SetIsAmazingHitTutorialFinished(bool value) {
    CustomPrefs::SetBool(AmazingHitTutorialFinishedKey, value);
}

bool TutorialManager::IsRumblehornAbilityTutorialFinished() const {
    return CustomPrefs::GetBool(RumblehornAbilityTutorialFinishedKey, false);
}
void TutorialManager::SetIsRumblehornAbilityTutorialFinished(bool value) {
    // Keeps the finish event from being sent twice when StopRumblehornAbilityMiniHelp stores the
    // flag and the level's Finish state stores it again.
    if (value && IsRumblehornAbilityTutorialFinished()) return;
    if (value) SendTutorialEvent("tutorial_1_finish");
    CustomPrefs::SetBool(RumblehornAbilityTutorialFinishedKey, value);
}

bool TutorialManager::IsUpgradeTutorialFinished() const {
    return CustomPrefs::GetBool(UpgradeTutorialFinishedKey, false);
}
void TutorialManager::SetIsUpgradeTutorialFinished(bool value) {
    CustomPrefs::SetBool(UpgradeTutorialFinishedKey, value);
    if (value) OnUpgradeTutorialFinished().Invoke();
}

bool TutorialManager::IsHitTutorialFinishedMoreThanOneTime() const {
    return CustomPrefs::GetBool(TutorialOneEventSentKey, false);
}

engine::Vector3 TutorialManager::MiniHelpPosition() const {
    const LevelsManager* levels = LevelsManager::InstanceIfExist();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    return level ? level->tutorialPosition : engine::Vector3{};
}

// [SECTION] Choosing the tutorial

void TutorialManager::RecalculateActiveTutorials() {
    // Clearing everything first leaves at most one stage active: the first whose stored flag is
    // still false. With hit and amazing hit stored but not ability, only the ability flag ends up
    // true; with all four stored, none does.
    isHitTutorialActive = false;
    isAmazingHitTutorialActive = false;
    isRumblehornAbilityTutorialActive = false;
    isUpgradeTutorialActive = false;
    currentHitTutorialInfo = hitTutorialInfo;
    if (!IsHitTutorialFinished()) {
        isHitTutorialActive = true;
    } else if (!IsAmazingHitTutorialFinished()) {
        // The amazing hit shares the click and freeze handling of the plain one, so both flags are
        // set. Code that must tell them apart has to test isAmazingHitTutorialActive.
        isHitTutorialActive = true;
        isAmazingHitTutorialActive = true;
        currentHitTutorialInfo = amazingHitTutorialInfo;
    } else if (!IsRumblehornAbilityTutorialFinished()) {
        // This also puts the time scale back to 1, even when no freeze was on. Clearing the
        // activated mark below locks the ability until the mini help starts.
        SetIsAbilityTutorialFreezeActive(false);
        isAbilityTutorialFreezeWasActivated = false;
        isRumblehornAbilityTutorialActive = true;
    } else if (!IsUpgradeTutorialFinished()) {
        isUpgradeTutorialActive = true;
    }
}

void TutorialManager::PassTutorial() {
    // Only whether the text is empty matters; it is compared with nothing. The setters below keep
    // their side effects, so the finish event may be sent and the upgrade listeners are called.
    if (passTutorial.empty()) return;
    SetIsRumblehornAbilityTutorialFinished(true);
    SetIsUpgradeTutorialFinished(true);
    isHitTutorialActive = false;
    isUpgradeTutorialActive = false;
    isRumblehornAbilityTutorialActive = false;
}

// [SECTION] Freezes

void TutorialManager::SetIsHitTutorialFreezeActive(bool value) {
    if (value == isHitTutorialFreezeActive) return;
    isHitTutorialFreezeActive = value;
    if (TutorialSubScreen* overlays = Tutorial()) {
        overlays->EnableTutorialAnimation(overlays->kickTutorialControlInfo, value);
    }
    GameManager* game = GameManager::InstanceIfExist();
    if (!game) return;
    // With the default settings the scale goes from 1 to 0.1 with a duration of 0.1, and on
    // release from its present value to 1 with a duration of 0.2. Starting the release from the
    // present value avoids a jump when the slowdown was not complete. After a miss no duration is
    // passed.
    if (value) {
        game->ChangeTimeScale(1.0f, currentHitTutorialInfo.timeScale,
                              currentHitTutorialInfo.timeScaleDecreasingDuration);
    } else if (isMissed) {
        game->ChangeTimeScale(1.0f);
    } else {
        game->ChangeTimeScale(engine::Time::timeScale(), 1.0f, currentHitTutorialInfo.timeScaleIncreasingDuration);
    }
}

// Unlike the hit freeze, this sets the scale to 0 and has no early return, so passing false also
// serves as a reset of time scale, zoom and hint.
void TutorialManager::SetIsAbilityTutorialFreezeActive(bool value) {
    isAbilityTutorialFreezeActive = value;
    if (CameraController* camera = CameraController::InstanceIfExist()) camera->isFlyingZoomingAvailable = !value;
    if (GameManager* game = GameManager::InstanceIfExist()) game->ChangeTimeScale(value ? 0.0f : 1.0f);
    if (TutorialSubScreen* overlays = Tutorial()) overlays->EnableAbilityTutorial(value);
}

TutorialSubScreen* TutorialManager::Tutorial() {
    // Kept after the first successful lookup. While it is empty each call looks again, so callers
    // may ask early but must test for null.
    if (tutorial) return tutorial.get();
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    GameScreen* game = screens ? screens->ScreenByType<GameScreen>(GUIScreenType::Game) : nullptr;
    tutorial = game ? game->Tutorial() : nullptr;
    return tutorial.get();
}

void TutorialManager::StartRumblehornAbilityMiniHelp() {
    if (TutorialSubScreen* overlays = Tutorial()) overlays->EnableAbilityTutorial(true);
    // Marked before time stops, so that IsAbilityAvailable no longer blocks the ability during the
    // freeze.
    isAbilityTutorialFreezeWasActivated = true;
    SetIsAbilityTutorialFreezeActive(true);
}

// With canDisableAbility false the tutorial is stored as finished at once and the ability stays
// usable. With true the ability is locked again, and the next Finish state stores the tutorial
// through canFinishRumblehornAbilityTutorial.
void TutorialManager::StopRumblehornAbilityMiniHelp(bool canDisableAbility) {
    if (TutorialSubScreen* overlays = Tutorial()) overlays->EnableAbilityTutorial(false);
    canFinishRumblehornAbilityTutorial = true;
    if (!canDisableAbility) SetIsRumblehornAbilityTutorialFinished(true);
    isAbilityTutorialFreezeWasActivated = !canDisableAbility;
    SetIsAbilityTutorialFreezeActive(false);
}

// [SECTION] Obstacle tutorials

bool TutorialManager::IsTutorialAniamtionAvailable(TutorialType type) const {
    const char* key = ObstacleTutorialKey(type);
    return !key || !CustomPrefs::GetBool(key, false);
}

void TutorialManager::ShowAnimationPopupByType(TutorialType type) {
    if (type == TutorialType::None) return;
    currentTutorialType = type;
    if (auto* popups = GUIPopupManager::Instance()) popups->ShowPopup(GUIPopupType::Tutorial);
}

void TutorialManager::TutorialPopupAnimationInfo_OnAnimationCycleEnded(TutorialType type) {
    // Written when an animation cycle ends, not when the popup opens, so a tutorial closed before
    // that stays available.
    if (const char* key = ObstacleTutorialKey(type)) CustomPrefs::SetBool(key, true);
}

// [SECTION] Game events

void TutorialManager::SendTutorialEvent(const char* eventName) {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics) return;
    StatisticsManager::EventParameters parameters{
        {"minutes_in_game", static_cast<double>(statistics->MinutesInGame())}};
    statistics->SendGameEvent(eventName, &parameters, true);
}

void TutorialManager::EnableHitFreeze() {
    // The task has fired, so its handle is dropped and there is nothing left to cancel. The state
    // test is a second guard against slowing a flight that has already begun.
    hitFreezeTask.reset();
    if (levelState == LevelState::WaitingKick) SetIsHitTutorialFreezeActive(true);
}

void TutorialManager::CancelHitFreezeTask() {
    if (!hitFreezeTask) return;
    if (auto* scheduler = Modules::General::Scheduler::Instance()) scheduler->UnscheduleTask(hitFreezeTask);
    hitFreezeTask.reset();
}

void TutorialManager::Level_OnLevelStateChanged(LevelState state, engine::Vector3) {
    // Stored first because EnableHitFreeze reads it later, when the delay is over.
    levelState = state;
    if (state != LevelState::WaitingKick) CancelHitFreezeTask();
    switch (state) {
        case LevelState::MainMenu:
            if (isUpgradeTutorialActive) SendTutorialEvent("tutorial_2_start");
            break;
        case LevelState::WaitingKick:
            if (isHitTutorialActive || isRumblehornAbilityTutorialActive) {
                // Entering this state twice in a row must not leave two freezes pending, since
                // only the last handle is kept. The ability stage gets this slow motion too, with
                // the plain hit settings.
                CancelHitFreezeTask();
                hitFreezeTask = Modules::General::Scheduler::Instance()->CallMethodWithDelay(
                    this, {this, &TutorialManager::EnableHitFreeze}, hitTutorialSecondsBeforeFreezeJump, false);
                isMissed = false;
            }
            break;
        case LevelState::Flying:
            if (isRumblehornAbilityTutorialActive) SendTutorialEvent("tutorial_1_start");
            break;
        case LevelState::Finish: {
            const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
            const int matches = statistics ? statistics->MatchesCount() : 0;
            // The order matters: the freeze is released while currentHitTutorialInfo still belongs
            // to this stage, then the stage is stored, and only then is the next one chosen. A new
            // player's first Finish thus leads to the amazing hit and the second to the ability.
            if ((isHitTutorialActive || isRumblehornAbilityTutorialActive) && matches >= matchNumberForHitTutorialStart)
                SetIsHitTutorialFreezeActive(false);
            if (canFinishRumblehornAbilityTutorial) SetIsRumblehornAbilityTutorialFinished(true);
            if (isHitTutorialActive) {
                if (isAmazingHitTutorialActive)
                    SetIsAmazingHitTutorialFinished(true);
                else
                    SetIsHitTutorialFinished(true);
            } else if (isAmazingHitTutorialActive) {
                SetIsAmazingHitTutorialFinished(true);
            }
            RecalculateActiveTutorials();
            break;
        }
        default:
            break;
    }
}

void TutorialManager::GameScreen_OnMainButtonClicked() {
    if (!(isHitTutorialActive || isRumblehornAbilityTutorialActive)) return;
    const LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level || level->CurrentLevelState() != LevelState::WaitingKick) return;
    // The player swung before the freeze: the bear's hit frame is still to
    // come, and a freeze now would hold through the whole flight.
    CancelHitFreezeTask();
    // A click before the freeze ends here; only one during the freeze forces the beat.
    if (!isHitTutorialFreezeActive) return;
    SetIsHitTutorialFreezeActive(false);
    level->ForceBeat();
}

void TutorialManager::StatisticsManager_OnMissCountChanged(int count) {
    const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const int matches = statistics ? statistics->MatchesCount() : 0;
    // With the defaults, 3 misses after 2 matches choose the stage anew, but after 3 matches they
    // do not. isMissed is set in either case and makes the next release of the hit freeze
    // immediate.
    if (count >= minMissCountForHitTutorial && matches <= matchNumberForHitTutorialFinish) RecalculateActiveTutorials();
    isMissed = true;
}

void TutorialManager::GUIScreen_OnHide(GUIScreen* screen) {
    if (!screen || screen->ScreenType() != GUIScreenType::Menu) return;
    const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics) return;
    // With the defaults this needs 0 matches and at least 5 skipped upgrades. It does not force
    // the upgrade stage: the first unfinished stage is still the one chosen.
    if (statistics->MatchesCount() <= maxMatchesCountForUpgradeTutorial &&
        statistics->UpgradesSkippedCount() >= minSkippedUpgradesForUpgradeTutorial)
        RecalculateActiveTutorials();
}

void TutorialManager::FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter*, FlyingCharacterState state) {
    if (!isAbilityTutorialFreezeActive) return;
    // Without this, time would stay stopped in these states until something else released the
    // freeze.
    if (state == FlyingCharacterState::Swimming || state == FlyingCharacterState::Rolling ||
        state == FlyingCharacterState::DeathSliding)
        SetIsAbilityTutorialFreezeActive(false);
}

void TutorialManager::UpgradeManager_OnUpgradeLeveledUp(UpgradeType) {
    if (!isUpgradeTutorialActive) return;
    // Cleared before storing, so listeners of OnUpgradeTutorialFinished see the stage as over, and
    // a level-up reported from inside them returns at the check above.
    isUpgradeTutorialActive = false;
    SetIsUpgradeTutorialFinished(true);
    RecalculateActiveTutorials();
    if (ObstacleManager* obstacles = ObstacleManager::InstanceIfExist()) obstacles->SetFlyingCharacterDetection();
    SendTutorialEvent("tutorial_2_finish");
}
