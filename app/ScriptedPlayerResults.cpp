// After the flight: the results, their popups and the way back to the menu.
#include <algorithm>
#include <cmath>

#include "app/ScriptedPlayer.h"
#include "app/ScriptedPlayerSteps.h"
#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "platform/camera/Screen.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "progression/StatisticsManager.h"
#include "screens/BigboardMap.h"
#include "screens/GUIScreenType.h"
#include "world/ObstacleManager.h"

using namespace scripted;

void ScriptedPlayer::AfterRun(Level& level) {
    const LevelState state = level.CurrentLevelState();
    // The run's money: the counts only grow until the next run's course is reset.
    if (ObstacleManager* obstacles = ObstacleManager::InstanceIfExist(); obstacles && phase == Phase::Flying) {
        runCoinsLaid = std::max(runCoinsLaid, obstacles->LaidCoinsCount());
        runGemsLaid = std::max(runGemsLaid, obstacles->LaidGemsCount());
    }
    if (phase == Phase::Flying) CountTouchedObstacles();
    if (phase == Phase::Flying && state == LevelState::Flying) DiveForTutorial();
    // The run's flight: its time, its swims, the fiery flag the next frame's contacts see.
    if (FlyingCharacter* penguin = level.currentFlyingCharacter; penguin && phase == Phase::Flying) {
        if (state == LevelState::Flying) runFlightSeconds += engine::Time::deltaTime();
        const bool swimming = penguin->CurrentFlyingCharacterState() == FlyingCharacterState::Swimming;
        if (swimming && !wasSwimming) ++runSwims;
        wasSwimming = swimming;
        wasFiery = penguin->IsFlyingCharacterFiery();
    }
    if (ObstacleManager* obstacles = ObstacleManager::InstanceIfExist(); obstacles && phase == Phase::Flying) {
        runCoinPiecesLaid = std::max(runCoinPiecesLaid, obstacles->LaidCoinPiecesCount());
    }
    WatchChest();
    if (phase == Phase::Flying) {
        if (state != LevelState::Finish && state != LevelState::WhackAMole) return;
        runDistance = level.Distance();
        FlyingCharacter* penguin = level.currentFlyingCharacter;
        // A missed kick drops the penguin onto the ground (a stick): the run ends with the miss.
        runEnd = level.kickType == BitKickType::MISS ? "Miss"
                 : penguin && penguin->DeathType() != FlyingCharacterDeathType::None
                     ? engine::EnumToString(penguin->DeathType())
                     : engine::EnumToString(state);
        phase = Phase::Results;
        TurnTheDay();
        lastTapFrame = -1000;
        mapAppearanceRaised = false;
        viewPrinted = false;
    }
    if (state == LevelState::MainMenu || state == LevelState::WaitingJump) {
        EndRun(level);
        return;
    }
    if (frame - lastTapFrame < kTapRepeatFrames) return;
    lastTapFrame = frame;
    if (TakeOrGiveUpChest()) return;
    for (const char* name : PopupButtons) {
        if (TapOnPopup(name)) return;
    }
    GameManager* shell = GameManager::InstanceIfExist();
    // A run without distance goes to the whack-a-mole screen, which the level enters as it shows.
    const bool toWhackAMole =
        state == LevelState::WhackAMole || (state == LevelState::Finish && !(level.Distance() > 0.0f));
    if (toWhackAMole) {
        // The whacks play out under the taps until the penguin is back on its start point.
        if (TapOnScreen(static_cast<int>(GUIScreenType::WhackAMole), MainButton) ||
            HasScreen(static_cast<int>(GUIScreenType::WhackAMole)))
            return;
        Fallback("no WhackAMole screen: its back action through the shell");
        if (shell) shell->RestartGame();
    } else if (state == LevelState::Finish) {
        if (TapOnScreen(static_cast<int>(GUIScreenType::LeaderBoard), CrossButton)) {
            PrintViewLine(level);
            return;
        }
        if (HasScreen(static_cast<int>(GUIScreenType::LeaderBoard))) {
            // The results show their cross once the league map has appeared.
            if (level.bigboardMapTemplate.empty() && !mapAppearanceRaised &&
                IsScreenShown(static_cast<int>(GUIScreenType::LeaderBoard))) {
                Fallback("no league map: raise its appearance");
                mapAppearanceRaised = true;
                BigboardMap::OnBigboardAppear().Invoke();
            }
            return;
        }
        Fallback("no LeaderBoard screen: close the results through the level");
        level.FinishLevel();
    }
    if (level.CurrentLevelState() == LevelState::MainMenu || level.CurrentLevelState() == LevelState::WaitingJump)
        EndRun(level);
}

// What the course camera shows as the results offer their cross: the
// penguin and the league map belong inside its view.
void ScriptedPlayer::PrintViewLine(Level& level) {
    if (viewPrinted) return;
    viewPrinted = true;
    const engine::Vector3 low = CameraController::ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    const engine::Vector3 high = CameraController::ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0.0f});
    auto inView = [&](engine::Vector3 p) { return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y; };
    auto onScreen = [&](const engine::Component* object) { return object && inView(object->transform()->position()); };
    // Judged by what is drawn. The piranhas leave the skeleton under water (the
    // camera rises back to rest at the finish) and a whale's swallow draws no
    // penguin at all: the results show the hole it was taken in, the water's
    // surface under that place. A swallowed penguin drawn again counts where it hangs.
    auto penguinOnScreen = [&](const FlyingCharacter* penguin) {
        if (!penguin) return false;
        const bool eaten = penguin->DeathType() == FlyingCharacterDeathType::Eaten;
        if (!eaten || (!penguin->IsEatenByPiranhas() && penguin->gameObject()->activeInHierarchy()))
            return onScreen(penguin);
        const engine::Transform* t = penguin->transform();
        const engine::Vector3 local = t->localPosition();
        const engine::Vector3 surface{local.x, 0.0f, local.z};
        return inView(t->parent() ? t->parent()->TransformPoint(surface) : surface);
    };
    char line[120];
    std::snprintf(line, sizeof line, "view %d: penguin %s board %s", endedRuns + 1,
                  penguinOnScreen(level.currentFlyingCharacter) ? "on screen" : "off screen",
                  onScreen(level.CurrentBigboardMap()) ? "on screen" : "off screen");
    lines.emplace_back(line);
}

void ScriptedPlayer::EndRun(Level&) {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const float balance = statistics ? statistics->Coins() : 0.0f;
    RunRecord record;
    record.distance = static_cast<long long>(std::trunc(runDistance));
    record.coins = static_cast<long long>(std::trunc(balance - coinsAtRunStart));
    record.balance = static_cast<long long>(std::trunc(balance));
    record.end = runEnd;
    record.frames = frame - runStartFrame;
    record.gameSeconds = runGameSeconds;
    record.upgradesBought = runUpgradesBought;
    record.coinsLaid = runCoinsLaid;
    record.gemsLaid = runGemsLaid;
    record.coinsTaken = runCoinsTaken;
    record.gemsTaken = runGemsTaken;
    record.coinPiecesLaid = runCoinPiecesLaid;
    record.flightSeconds = runFlightSeconds;
    char line[260];
    std::snprintf(line, sizeof line,
                  "run %d: distance %lld coins %+lld balance %lld end %s frames %d laid %d+%d taken %d+%d pieces %d "
                  "seconds %.1f",
                  endedRuns + 1, record.distance, record.coins, record.balance, record.end.c_str(), record.frames,
                  record.coinsLaid, record.gemsLaid, record.coinsTaken, record.gemsTaken, record.coinPiecesLaid,
                  record.flightSeconds);
    lines.emplace_back(line);
    lines.push_back(CourseLine());
    PrintChestLine();
    records.push_back(std::move(record));
    // The menu's time counts toward the next run, so a menu that never lets the player play is stuck too.
    runStartFrame = frame;
    runGameSeconds = 0.0f;
    ++endedRuns;
    phase = endedRuns >= options.runs ? Phase::Ended : Phase::InMenu;
}
