/*
 * Plays the game frame by frame as an automatic player. Play alternates one decision in Step with
 * one engine frame until the runs end, the player is stuck or the engine is asked to quit. Step
 * looks at the level and the screens afresh, moves the phase on and hands over to the menu, swing
 * or after-run code. Decisions turn into taps fed to the input at an item's screen point, and the
 * shared lastTapFrame keeps those taps apart. Text for the output gathers in lines, which Play
 * writes out.
 */
#include "app/ScriptedPlayer.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "app/ScriptedPlayerSteps.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ItemScreenPoint.h"
#include "platform/input/UIItem.h"
#include "platform/tasks/TaskPool.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "progression/TutorialManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreen.h"
#include "screens/GUIScreenManager.h"
#include "screens/GUIScreenType.h"
#include "screens/GameScreen.h"
#include "screens/TutorialSubScreen.h"

namespace scripted {

// A missing link anywhere in the chain, from the screen manager to the overlays, counts as not
// blocked.
bool IsTutorialTouchBlocked() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    GameScreen* game = screens ? screens->ScreenByType<GameScreen>(GUIScreenType::Game) : nullptr;
    TutorialSubScreen* overlays = game ? game->Tutorial() : nullptr;
    return overlays && overlays->IsTouchBlocked();
}

Level* CurrentLevel() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    return levels ? levels->CurrentLevel() : nullptr;
}

namespace {

// The first active item of that name under root, root included, depth first.
engine::UIItem* FindNamedItem(engine::Transform* root, std::string_view name) {
    // An inactive object hides its whole subtree from the search.
    if (!root || !root->gameObject()->activeInHierarchy()) return nullptr;
    if (root->gameObject()->name() == name) {
        // A matching name without a UIItem does not end the search; the object's children are
        // still tried.
        if (auto* item = root->gameObject()->GetComponent<engine::UIItem>()) return item;
    }
    for (int i = 0, n = root->childCount(); i < n; ++i) {
        if (auto* found = FindNamedItem(root->GetChild(i), name)) return found;
    }
    return nullptr;
}

}  // namespace

// A name with a slash, such as "Back/Button", is resolved as a path from root; a plain name is
// searched for at any depth. Either way an inactive item is not returned, because a player could
// not tap it.
engine::UIItem* FindItem(engine::Transform* root, const char* name) {
    if (!root || !root->gameObject()->activeInHierarchy()) return nullptr;
    const std::string_view wanted(name);
    if (wanted.find('/') != std::string_view::npos) {
        engine::Transform* found = root->Find(name);
        if (!found || !found->gameObject()->activeInHierarchy()) return nullptr;
        return found->gameObject()->GetComponent<engine::UIItem>();
    }
    return FindNamedItem(root, wanted);
}

// The item must not be null; Tap tests that before it calls.
std::optional<engine::Vector2> ScreenPointOf(const engine::UIItem* item) {
    if (!item->gameObject()->activeInHierarchy()) return std::nullopt;
    return engine::ItemScreenPoint(item);
}

bool UnderTutorial() {
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    return tutorials && (tutorials->IsHitTutorialActive() || tutorials->IsAmazingHitTutorialActive() ||
                         tutorials->IsRumblehornAbilityTutorialActive());
}

}  // namespace scripted

using namespace scripted;

ScriptedPlayer::ScriptedPlayer(Options o) : options(o), random(o.seed) {}

void ScriptedPlayer::UseRepeatableClock() {
    engine::Clock::SetFixed(engine::DateTime(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc));
    engine::Clock::SetFollowsFrames(true);
}

int ScriptedPlayer::Play(engine::Engine& engine, std::FILE* out) {
    // Counts the lines already written, so each pass prints just what Step added.
    std::size_t printed = 0;
    // The event outlives this call and holds a pointer to the player, so the handler is taken off
    // again after the loop.
    FlyingCharacter::OnCollide() += {this, &ScriptedPlayer::FlyingCharacter_OnCollide};
    while (phase != Phase::Ended && !stuck && !engine.quitRequested()) {
        Step(engine);
        for (; printed < lines.size(); ++printed) std::fprintf(out, "%s\n", lines[printed].c_str());
        // Tested again after Step, so the end of the last run does not cost one more frame.
        if (phase == Phase::Ended || stuck) break;
        if (phase == Phase::Starting) WaitForStartUpWork();
        engine.RunFrame();
        if (options.afterFrame) options.afterFrame();
        ++frame;
        runGameSeconds += engine::Time::deltaTime();
    }
    for (; printed < lines.size(); ++printed) std::fprintf(out, "%s\n", lines[printed].c_str());
    FlyingCharacter::OnCollide() -= {this, &ScriptedPlayer::FlyingCharacter_OnCollide};
    // A loop left by a quit request has not reached Ended either, so it also gives the report
    // below and returns 1.
    if (phase == Phase::Ended) {
        std::fprintf(out, "ledger: spent %lld stories %d\n", coinsSpent, storiesShown);
        return 0;
    }
    // What the course put in the way of the run that did not end.
    if (phase == Phase::Flying || phase == Phase::Results) std::fprintf(out, "%s\n", CourseLine().c_str());
    std::fprintf(out, "stuck: %s\n", StuckReport(CurrentLevel()).c_str());
    return 1;
}

// The services start on worker threads: a frame that does not wait for them
// would see their answers after a load-dependent number of frames.
void ScriptedPlayer::WaitForStartUpWork() {
    // The budget is shared by all calls: with a limit of 30 seconds and 12 already waited, this
    // call may wait 18.
    const double left = options.maxStartSeconds - startWaitedSeconds;
    if (left <= 0.0) return;
    const auto begin = std::chrono::steady_clock::now();
    engine::TaskPool::WaitUntilIdle(left);
    // Adds the time really waited, since the pool may fall idle long before the budget is used up.
    startWaitedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The order matters: the story is watched first, then the start, the stuck limits and stray
// popups, and only then does the phase do its own work. An early return simply leaves the rest to
// the next frame.
void ScriptedPlayer::Step(engine::Engine&) {
    // The story watched: it plays its frames and closes itself at the last.
    bool storyPlaying = false;
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist()) {
        for (const auto& popup : popups->ActivePopups()) {
            const GUIPopupType type = popup ? popup->PopupType() : GUIPopupType::None;
            if (type != GUIPopupType::History && type != GUIPopupType::ResultHistory) continue;
            // Another popup object than the last one is a new story; the same one keeps its first
            // frame and is not counted twice.
            if (lastStory.get() != popup.get()) {
                lastStory = popup.get();
                storyShownFrame = frame;
                ++storiesShown;
            }
            // The limit is 1800 frames: a story first seen at frame 100 is left alone through
            // frame 1899, and from 1900 on the closing taps below may reach it.
            storyPlaying = frame - storyShownFrame < kStoryWatchFrames;
        }
    }
    GameManager* shell = GameManager::InstanceIfExist();
    Level* level = CurrentLevel();
    if (phase == Phase::Starting) {
        if (shell && shell->IsApplicationStarted() && level && level->CurrentLevelState() != LevelState::None) {
            phase = Phase::InMenu;
        } else {
            // The frame limit catches a start that gets nowhere although the waits return at once
            // and add hardly any wall time.
            stuck = startWaitedSeconds >= options.maxStartSeconds || frame > options.maxStartSeconds * kFramesPerSecond;
            return;
        }
    }
    if (!level) {
        stuck = true;
        return;
    }
    // Slow motion stretches a run over more frames; a scale held at 0 never ends one.
    if (runGameSeconds > options.maxRunSeconds || frame - runStartFrame > kMaxRunFrames) {
        stuck = true;
        return;
    }
    // A popup over the menu or the run screen (the story at the first start)
    // is closed before anything else is tapped.
    if (storyPlaying) return;
    // While ClaimMissions is at work its popup is left alone, or it would be closed here before
    // its rows are claimed. The || stops at the first button hit, so one tap at most goes out.
    if ((phase == Phase::InMenu || phase == Phase::Swinging) && missionsStep == MissionsStep::None &&
        frame - lastTapFrame >= kTapRepeatFrames && (TapOnPopup("OkButton") || TapOnPopup("CloseButton"))) {
        return;
    }
    switch (phase) {
        case Phase::InMenu:
            InMenu(*level);
            break;
        case Phase::Swinging:
            Swing(*level);
            break;
        case Phase::Flying:
        case Phase::Results:
            AfterRun(*level);
            break;
        default:
            break;
    }
}

// [SECTION] Taps

bool ScriptedPlayer::TapOnScreen(int screenType, const char* itemName) {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    if (!screens) return false;
    GUIScreen* screen = screens->ScreenByType<GUIScreen>(static_cast<GUIScreenType>(screenType));
    if (!screen || !screen->gameObject()->activeInHierarchy()) return false;
    // An item that is not found arrives as null, which Tap answers with false.
    return Tap(FindItem(screen->transform(), itemName));
}

bool ScriptedPlayer::TapOnPopup(const char* itemName) {
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    return popups && Tap(FindItem(popups->transform(), itemName));
}

// True means that a tap was fed, not that the GUI took it. Callers look for the effect on a later
// frame and tap again if it did not come.
bool ScriptedPlayer::Tap(engine::UIItem* item) {
    if (!item) return false;
    auto at = ScreenPointOf(item);
    if (!at) return false;
    engine::Input::FeedTap(0, *at);
    // Noted only for a tap that went out, so a failed try does not delay the next one.
    lastTapFrame = frame;
    return true;
}

bool ScriptedPlayer::IsScreenShown(int screenType) {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    GUIScreen* screen = screens ? screens->ScreenByType<GUIScreen>(static_cast<GUIScreenType>(screenType)) : nullptr;
    return screen && screen->gameObject()->activeInHierarchy();
}

bool ScriptedPlayer::HasScreen(int screenType) {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    if (!screens) return false;
    // Asks the template list and not the live screens, so a screen that is hidden at the moment
    // still counts.
    for (const engine::TemplateRef& screen : screens->screenTemplates) {
        if (GUIScreenManager::ScreenTypeOf(screen) == static_cast<GUIScreenType>(screenType)) return true;
    }
    return false;
}

void ScriptedPlayer::Fallback(const char* step) {
    // Compared by text, so a step met again on many frames is recorded and printed once.
    if (std::find(fallbacks.begin(), fallbacks.end(), step) != fallbacks.end()) return;
    fallbacks.emplace_back(step);
    std::fprintf(stderr, "player: %s\n", step);
}

std::string ScriptedPlayer::StuckReport(Level* level) const {
    // Indexed by the value of Phase, so the names must keep the enum's order and number.
    static constexpr const char* phases[] = {"starting", "menu", "swing", "flight", "results", "ended"};
    // The run under way is one past the ended ones: with two ended the report says run 3.
    std::string report = "run " + std::to_string(endedRuns + 1) + " in " + phases[static_cast<int>(phase)];
    if (!level) return report + ", no level";
    report += ", level " + engine::EnumToString(level->CurrentLevelState());
    if (FlyingCharacter* penguin = level->currentFlyingCharacter) {
        // The casts below cut toward zero, so an x of -3.7 is reported as -3.
        const engine::Vector3 p = penguin->transform()->position();
        report += ", penguin " + engine::EnumToString(penguin->CurrentFlyingCharacterState()) + " at (" +
                  std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
    }
    report += ", distance " + std::to_string(static_cast<long long>(level->Distance()));
    if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist())
        report += ", screen " + engine::EnumToString(screens->LastActiveScreenType());
    return report;
}
