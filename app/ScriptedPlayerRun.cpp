// The run: the play tap, the swing, the dive, what the course put in the way.
#include <random>
#include <string>

#include "app/ScriptedPlayer.h"
#include "app/ScriptedPlayerSteps.h"
#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "platform/core/EnumNames.h"
#include "progression/TutorialManager.h"
#include "screens/GUIScreenType.h"
#include "screens/GameScreen.h"
#include "world/ObstacleGeneral.h"
#include "world/ObstacleManager.h"
#include "world/ObstacleType.h"

using namespace scripted;

// Moves the run on by at most one step per call and returns early while there is nothing to do
// yet. swingPlanned and swung carry the progress between calls, so the swing is rolled once and
// pressed once.
void ScriptedPlayer::Swing(Level& level) {
    const LevelState state = level.CurrentLevelState();
    // The phase must change before AfterRun, which gathers the run's counts and notices its end
    // only in Phase::Flying.
    if (state == LevelState::Flying || state == LevelState::Finish || state == LevelState::WhackAMole) {
        phase = Phase::Flying;
        AfterRun(level);
        return;
    }
    if (state == LevelState::WaitingJump || state == LevelState::MainMenu) {
        // Under the hit tutorial the play tap only shows the run screen: the first press jumps.
        if (frame - lastTapFrame < kTapRepeatFrames) return;
        // A tap while the GUI was locked is lost: play again.
        if (TapOnScreen(static_cast<int>(GUIScreenType::Menu), PlayButton) ||
            TapOnScreen(static_cast<int>(GUIScreenType::Game), MainButton) ||
            HasScreen(static_cast<int>(GUIScreenType::Game)))
            return;
        Fallback("no Game screen: press the run button through its event");
        GameScreen::OnMainButtonClicked().Invoke();
        // Stamped here because the event is raised directly; it holds the next press back for
        // kTapRepeatFrames.
        lastTapFrame = frame;
        return;
    }
    if (state != LevelState::WaitingKick || swung) return;
    FlyingCharacter* penguin = level.currentFlyingCharacter;
    BeatingCharacter* bear = level.currentBeatingCharacter;
    if (!penguin || !bear) return;
    const std::vector<float>& offsets = bear->CurrentBeatSettings().beatYOffsets;
    // The first and last offsets serve as the window's lower and upper edges, so the list has to
    // be in ascending order.
    if (offsets.size() < 4) return;
    const float low = offsets.front();
    const float high = offsets.back();
    if (!swingPlanned) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const float roll = unit(random);
        const float where = unit(random);
        // A tutorial run aims inside whatever hitChance says. With low 100 and high 200, an inside
        // swing lands between 135 and 165, an early one between 210 and 230.
        swingInWindow = UnderTutorial() || roll < options.hitChance;
        // Inside: somewhere in the middle of the window; outside: above it, too early.
        swingHeight = swingInWindow ? low + (high - low) * (0.35f + 0.3f * where) : high + 10.0f + 20.0f * where;
        swingPlanned = true;
    }
    // The height is forecast by the beat's delay, since the hit comes that much later than the
    // tap.
    const float ahead =
        penguin->CalculateYPositionInMomentOfFallingDown(BeatingCharacter::DELAY_BEFORE_BEAT_ANIMATION_EVENT);
    // The penguin is falling: a good swing waits until the forecast has sunk to swingHeight, an
    // early one goes while it is still above.
    const bool due = swingInWindow ? ahead <= swingHeight : ahead >= swingHeight;
    if (!due || IsTutorialTouchBlocked()) return;
    // If the screen exists but the tap does not land, swung stays false and the next call tries
    // again.
    if (TapOnScreen(static_cast<int>(GUIScreenType::Game), MainButton)) {
        swung = true;
    } else if (!HasScreen(static_cast<int>(GUIScreenType::Game))) {
        Fallback("no Game screen: press the run button through its event");
        GameScreen::OnMainButtonClicked().Invoke();
        swung = true;
    }
}

void ScriptedPlayer::FlyingCharacter_OnCollide(CollidableType type, CollisionReactionType) {
    if (phase != Phase::Swinging && phase != Phase::Flying) return;
    if (type == CollidableType::Coin) ++runCoinsTaken;
    if (type == CollidableType::Gem) ++runGemsTaken;
}

void ScriptedPlayer::DiveForTutorial() {
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    if (!tutorials || !tutorials->IsAbilityTutorialFreezeActive() || frame - lastTapFrame < kTapRepeatFrames) return;
    // A popup's claim button goes first; the dive tap waits for a later call.
    if (TapOnPopup("ClaimButton")) return;
    // The hint holds taps for a moment after it comes up: a tap then is lost.
    if (IsTutorialTouchBlocked()) return;
    TapOnScreen(static_cast<int>(GUIScreenType::Game), MainButton);
}

// An obstacle counts once a placement: when its touchable flag turns off at its contact.
void ScriptedPlayer::CountTouchedObstacles() {
    ObstacleManager* obstacles = ObstacleManager::InstanceIfExist();
    if (!obstacles) return;
    for (const auto& obstacle : obstacles->ExistedObstacles()) {
        if (!obstacle) continue;
        const bool touchable = obstacle->isCollidableAvailible;
        // try_emplace keeps the flag from the previous call, and an obstacle seen for the first
        // time is only noted. Flags on, off, off, on, off count two touches.
        auto [at, added] = obstacleTouchable.try_emplace(obstacle.get(), touchable);
        if (!added && at->second && !touchable) {
            ++runTouched[static_cast<int>(obstacle->GetObstacleType())];
            // AfterRun refreshes wasFiery after this count, so it still tells the state before the
            // contact.
            if (wasFiery) ++runFieryTouched[static_cast<int>(obstacle->GetObstacleType())];
        }
        at->second = touchable;
    }
}

// EndRun calls this before it raises endedRuns, hence the plus one.
std::string ScriptedPlayer::CourseLine() const {
    std::string line = "course " + std::to_string(endedRuns + 1) + ": touched";
    if (runTouched.empty()) line += " none";
    const auto list = [&line](const std::map<int, int>& counts) {
        for (const auto& [type, count] : counts) {
            line +=
                " " + std::string(engine::EnumToString(static_cast<ObstacleType>(type))) + " " + std::to_string(count);
        }
    };
    list(runTouched);
    // Fiery touches are already among the touched counts, so the two lists must not be summed.
    if (!runFieryTouched.empty()) {
        line += " fiery";
        list(runFieryTouched);
    }
    if (runSwims > 0) line += " swims " + std::to_string(runSwims);
    return line;
}
