// The whack-a-mole after a missed swing: the bear whacks the penguin once or
// three times, by taps or by the timer, then the penguin is put back for
// another try.
#include <string>

#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "framework/CustomDebug.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIScreen.h"
#include "screens/GUIScreenManager.h"
#include "world/Background.h"

namespace {
// The penguin's several-whacks sequence ends at its third whack.
constexpr int kPenguinWhacksCount = 3;
}  // namespace

// Forces the loaded count to 3, because WhackAMole and BeatingCharacter_OnShot both compare
// against it. A loaded 5 would let the bear go on after the penguin's sequence has ended at its
// third whack.
void Level::OnAfterDeserialize() {
    if (whacksCount != kPenguinWhacksCount) {
        CustomDebug::LogError("Level whacksCount " + std::to_string(whacksCount) +
                              " does not match the penguin's whack sequence, 3 is used");
        whacksCount = kPenguinWhacksCount;
    }
}

void Level::EnterWhackAMole() {
    currentWhacksCount = 0;
    // Drawn once per round and then read by each later step. With a chance of 0.25, a draw of 0.25
    // or less gives the single whack.
    isOneWhackEnabled = engine::Random::value() <= oneWhackChance;
    if (currentBeatingCharacter) currentBeatingCharacter->WhackAMoleAim(true);
    currentDelayBeforeAutomatickWhack = 0.0f;
    isWhackEnabled = true;
}

void Level::UpdateWhackAMole(float deltaTime) {
    currentDelayBeforeAutomatickWhack += deltaTime;
    if (currentDelayBeforeAutomatickWhack < delayBeforeAutomaticWhack) return;
    // The timer restarts even while a swing blocks the whack, so that turn is dropped rather than
    // queued.
    currentDelayBeforeAutomatickWhack = 0.0f;
    if (isWhackEnabled) WhackAMole();
}

// Taps and the timer share isWhackEnabled as a latch: it is cleared here and set again in
// BeatingCharacter_OnShot, so a second request during a swing does nothing.
void Level::WhackAMole() {
    if (!isWhackEnabled || !currentBeatingCharacter) return;
    // After the sequence no whack runs.
    if (!isOneWhackEnabled && currentWhacksCount >= whacksCount) return;
    isWhackEnabled = false;
    // The count rises later, in BeatingCharacter_OnWhack, so it is still 0 at the first whack and
    // the flag is true.
    currentBeatingCharacter->WhackAMole(currentWhacksCount == 0);
}

// The state test drops an animation callback that arrives after the level has left this mode.
void Level::BeatingCharacter_OnWhack() {
    if (currentLevelState != LevelState::WhackAMole || !currentFlyingCharacter) return;
    if (isOneWhackEnabled) {
        currentFlyingCharacter->WhackAMole(true, 0);
    } else {
        // Raised before the call, so the penguin receives 1, 2 and 3.
        ++currentWhacksCount;
        currentFlyingCharacter->WhackAMole(false, currentWhacksCount);
    }
}

// Decides what follows a swing and relies on BeatingCharacter_OnWhack having counted it. With
// three whacks, counts 1 and 2 open the latch with a full new delay, and count 3 sends the bear to
// idle.
void Level::BeatingCharacter_OnShot() {
    if (currentLevelState != LevelState::WhackAMole || !currentBeatingCharacter) return;
    if (isOneWhackEnabled || currentWhacksCount == whacksCount) {
        currentBeatingCharacter->WhackToIdle();
    } else {
        isWhackEnabled = true;
        currentDelayBeforeAutomatickWhack = 0.0f;
    }
}

// Leaves the level state alone: showing the Game screen leads to GUIScreen_OnShow, which calls
// ReturnFromWhackAMole.
void Level::FlyingCharacter_OnWhackFinished() {
    if (currentLevelState != LevelState::WhackAMole) return;
    if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist()) {
        screens->HideCurrentAndShow(GUIScreenType::Game, nullptr, false, true, false);
    }
}

void Level::GUIScreen_OnShow(GUIScreen* screen) {
    if (!screen) return;
    if (screen->screenType == GUIScreenType::WhackAMole) {
        // A repeated show during the round must not count a second miss or restart it.
        if (distance > 0.0f || currentLevelState == LevelState::WhackAMole) return;
        SetCurrentLevelState(LevelState::WhackAMole);
        if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
            // Stored before the event is built, so the event carries the new total.
            statistics->SetMissKicksCount(statistics->MissKicksCount() + 1);
            StatisticsManager::EventParameters parameters;
            parameters["count"] = static_cast<std::int64_t>(statistics->MissKicksCount());
            statistics->SendGameEvent("miss_kick", &parameters, false);
        }
    } else if (screen->screenType == GUIScreenType::Game && currentLevelState == LevelState::WhackAMole) {
        ReturnFromWhackAMole();
    }
}

void Level::ReturnFromWhackAMole() {
    // The state changes even without a penguin, and from here the whack callbacks above are
    // ignored.
    SetCurrentLevelState(LevelState::WaitingJump);
    if (!currentFlyingCharacter) return;
    if (startBackground) {
        if (engine::Transform* point = startBackground->GetCurrentElementTransform(ElementType::FlyingCharacter)) {
            currentFlyingCharacter->transform()->SetPosition(point->position());
        }
    }
    currentFlyingCharacter->InitFlyingCharacter(false);
    currentFlyingCharacter->ReturnFlyingCharacter();
}
