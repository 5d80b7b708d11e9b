// The end of a run: the hand-over to the result screens, their closing and
// the rebuild in place.
#include "flight/BeatingCharacter.h"
#include "flight/CameraController.h"
#include "flight/FatalityManager.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "framework/Scheduler.h"
#include "monetization/CommonEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/resources/Template.h"
#include "progression/LeagueManager.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "screens/BigboardMap.h"
#include "screens/GUIScreen.h"
#include "screens/GUIScreenManager.h"
#include "screens/GameScreen.h"
#include "world/BackgroundManager.h"
#include "world/ObstacleManager.h"

// Events from any penguin but the current one are ignored, so no other penguin can end or start
// the run.
void Level::FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* character, FlyingCharacterState state) {
    if (character != currentFlyingCharacter || !character) return;
    if (CameraController* camera = CameraController::InstanceIfExist()) {
        // Set on every change of state, so leaving the water switches the camera's swimming off
        // without a separate event.
        camera->EnableSwimming(state == FlyingCharacterState::Swimming ||
                               state == FlyingCharacterState::DeathSwimming ||
                               state == FlyingCharacterState::DeathSwimmingSliding);
    }
    if (state == FlyingCharacterState::Finish) {
        if (character->IsEatenByPiranhas()) {
            // The level may be gone before the delay is over. The reference is tested when the
            // call comes, so the finish is then dropped.
            engine::Ref<Level> self(this);
            Modules::General::Scheduler::Instance()->CallMethodWithDelay(
                this,
                [self] {
                    if (Level* level = self.get()) level->FinishFlight();
                },
                killingPiranhasDelay, false);
        } else {
            FinishFlight();
        }
    } else if (state == FlyingCharacterState::Flying) {
        // After a normal kick the level is already flying and this changes nothing. It takes
        // effect when the penguin starts to fly by another way.
        SetCurrentLevelState(LevelState::Flying);
        if (IsHitTutorialActive()) {
            GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
            if (auto* game = screens ? screens->ScreenByType<GameScreen>(GUIScreenType::Game) : nullptr) {
                game->ShowDistanceBar(true);
            }
        }
    }
}

// The finish state is entered before any result screen is shown, so the finish report goes out and
// obstacle generation stops first.
void Level::FinishFlight() {
    if (CameraController* camera = CameraController::InstanceIfExist()) camera->EnableSwimming(false);
    SetCurrentLevelState(LevelState::Finish);
    ShowLeaderBoard();
}

void Level::ShowLeaderBoard() {
    GameManager* shell = GameManager::InstanceIfExist();
    // A run that covered no distance goes to the whack-a-mole screen and leaves the map, the
    // league and the records untouched.
    if (!(distance > 0.0f)) {
        if (shell) shell->StopGame(GUIScreenType::WhackAMole);
        return;
    }
    if (shell) shell->StopGame(GUIScreenType::LeaderBoard);
    const engine::Vector3 penguin = CurrentFlyingCharacterPosition();
    // The map appears at the penguin's place along the course, but at height zero, however high or
    // deep the run ended.
    const engine::Vector3 appearPoint{penguin.x, 0.0f, penguin.z};
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // Read before the new best is stored below, because the record test and the league manager
    // both need the old value.
    const float storedBest = statistics ? statistics->MaxDistance() : 0.0f;
    // Matching the old best exactly is not a record.
    isRecordBroken = distance > storedBest;
    // The map is made once per run: RestartLevel destroys it and clears the pointer.
    if (!currentBigboardMap && !bigboardMapTemplate.empty()) {
        if (engine::GameObject* made = engine::Instantiate(std::string_view(bigboardMapTemplate), transform())) {
            made->transform()->SetPosition(appearPoint);
            currentBigboardMap = made->GetComponent<BigboardMap>();
        }
    }
    // A map made just now is shown too: only its appearance moves the run on to Finish.
    if (currentBigboardMap) currentBigboardMap->ShowBigboard(appearPoint, distance);
    // The league manager receives the best from before this run, even when the run has just beaten
    // it.
    if (LeagueManager* leagues = LeagueManager::InstanceIfExist()) leagues->SetBestUserDistance(storedBest);
    if (!statistics) return;
    if (isRecordBroken) {
        // Distance and position are stored as a pair, so the position belongs to the run that set
        // the best.
        statistics->SetMaxDistance(distance);
        statistics->SetMaxDistancePosition(penguin.x);
    }
    // Only a run that equals the old best within float tolerance is noted here. The first test
    // keeps out players who have no best yet.
    if (storedBest > 0.0f && engine::Mathf::Approximately(distance, storedBest))
        statistics->SetPreviousDistance(distance);
}

void Level::BigboardMap_OnBigboardAppear() {
    SetCurrentLevelState(LevelState::Finish);
    // StartFatality reports false both when there is no fatality manager and when the manager
    // declines.
    if (!StartFatality()) SetCurrentLevelState(LevelState::Finish);
}

void Level::LeaderboardScrollView_OnScrollFinish() { SetCurrentLevelState(LevelState::Finish); }

// Decides how the run is left once a result screen closes: finishing it or renewing it. Other
// screens are ignored.
void Level::GUIScreen_OnHide(GUIScreen* screen) {
    if (!screen) return;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const bool isChestGot = statistics && statistics->IsGameChestGot();
    if (screen->screenType == GUIScreenType::Roulette) {
        if (isChestGot) {
            FinishLevel();
            // A true chest flag can only come from an existing statistics manager, so the pointer
            // needs no test. The flag is cleared after the finish, so the chest does not count for
            // the next run.
            statistics->SetIsGameChestGot(false);
        } else {
            RenewLevel();
        }
    } else if (screen->screenType == GUIScreenType::LeaderBoard) {
        // With a chest won, the roulette's closing ends the run, so acting here too would restart
        // it twice. In the whack-a-mole state closing the leaderboard does not end the run.
        if (isChestGot || currentLevelState == LevelState::WhackAMole) return;
        if (currentLevelState == LevelState::Finish) {
            FinishLevel();
        } else {
            RenewLevel();
        }
    }
}

// Restarts the game and returns to the menu, where the callback may offer a proposal. Under the
// hit tutorial the player goes back to the run screen instead, which is shown before the restart,
// and no proposal follows.
void Level::FinishLevel() {
    GameManager* shell = GameManager::InstanceIfExist();
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    if (IsHitTutorialActive()) {
        if (screens) screens->HideCurrentAndShow(GUIScreenType::Game, nullptr, false, true, false);
        if (shell) shell->RestartGame();
        return;
    }
    if (shell) shell->RestartGame();
    if (screens) {
        screens->HideCurrentAndShow(
            GUIScreenType::Menu,
            [](GUIControl*) {
                if (ProposalManager* proposals = ProposalManager::InstanceIfExist()) proposals->ShowProposalPopup();
            },
            false, true, false);
    }
}

// Takes the same two ways out as FinishLevel, but without the proposal, and reports the level as
// reloaded.
void Level::RenewLevel() {
    GameManager* shell = GameManager::InstanceIfExist();
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    if (IsHitTutorialActive()) {
        if (screens) screens->HideCurrentAndShow(GUIScreenType::Game, nullptr, false, true, false);
        if (shell) shell->RestartGame();
    } else {
        if (shell) shell->RestartGame();
        if (screens) screens->HideCurrentAndShow(GUIScreenType::Menu, nullptr, false, true, false);
    }
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
        const int seconds = hasFlown ? static_cast<int>((engine::DateTime::Now() - startLevelTime).TotalSeconds()) : 0;
        CommonEvents::SendLevelFinish(statistics->MatchesCount(), seconds, CommonEvents::LevelResult::Reload);
    }
}

// Clears the old run and builds the next in its place. What needs the old penguin comes first: the
// fatality that was started with it is stopped and it is added to the list of the dead.
void Level::RestartLevel() {
    StopFatality();
    AddDeadFlyingCharacterToList();
    if (currentFlyingCharacter) {
        // Its held effects go back to their pools first, not down with it.
        currentFlyingCharacter->ReleaseEffects();
        engine::Object::Destroy(currentFlyingCharacter->gameObject());
    }
    if (currentBeatingCharacter) engine::Object::Destroy(currentBeatingCharacter->gameObject());
    // Destroyed characters must not be reached through the old pointers. Until InitLevel sets new
    // ones, the update and the button see null and do nothing.
    currentFlyingCharacter = nullptr;
    currentBeatingCharacter = nullptr;
    if (currentBigboardMap) engine::Object::Destroy(currentBigboardMap->gameObject());
    currentBigboardMap = nullptr;
    // Their effects are handed back here, before the backgrounds and the camera are reset.
    DestroyLevelLines();
    if (ObstacleManager* obstacles = ObstacleManager::InstanceIfExist()) obstacles->ResetGeneration();
    if (BackgroundManager* backgrounds = BackgroundManager::InstanceIfExist()) backgrounds->ResetBackgrounds();
    if (CameraController* camera = CameraController::InstanceIfExist()) camera->ResetCameraSettings();
    // Removes the dead penguins' objects from the scene; InitLevel then loads the dead again for
    // the new run.
    DestroyDeadFlyingCharaters();
    InitLevel();
}

// Passes on whether this run set a record, so ShowLeaderBoard has to have run first. Without a
// manager the answer is false.
bool Level::StartFatality() {
    FatalityManager* fatalities = FatalityManager::InstanceIfExist();
    return fatalities && fatalities->StartFatality(currentFlyingCharacter, isRecordBroken);
}

void Level::StopFatality() {
    if (FatalityManager* fatalities = FatalityManager::InstanceIfExist()) fatalities->StopFatality();
}
