// A whole run played headless on the fixed step: the jump, the swing, the
// hit-frame kick, the flight over the ground, the death slide, the results
// and the rebuild, through the real shell, level, penguin, bear and camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/BeatingCharacter.h"
#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Ground.h"
#include "flight/Level.h"
#include "flight/LevelSettings.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "platform/camera/Camera2D.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/Analytics.h"
#include "platform/resources/Template.h"
#include "progression/ContentManager.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIScreen.h"
#include "screens/GameScreen.h"
#include "support/EngineTest.h"
#include "world/Background.h"
#include "world/BackgroundManager.h"

namespace {

using S = FlyingCharacterState;
using L = LevelState;

// The bear's strike animations carry the hit-frame event 0.1 s in.
constexpr float kHitFrameDelay = 0.1f;
// At 60 frames a second this is 20 s. It limits the whole test and not each wait, because
// SwingAndHit and PlayUntil compare it with the same running frames counter.
constexpr int kFrameCap = 1200;
// The penguin stands at y 20, jumps to 70 and comes down to the ground line y 0.
// The bear hits from 30 to 75: the angle is 10 + 70 * (y - 30) / 45, ideal from 49.3 to 52.5.

// One frame as the run shows it.
struct Frame {
    L level;
    S penguin;
    float x;
    float y;
    float distance;
    float timeScale;
    // Floats are compared exactly, which is what the repeat test needs: a run that is merely close
    // counts as different.
    bool operator==(const Frame&) const = default;
};

// What SwingAndHit aims for; the level reports them as NORMAL, AMAZING and MISS.
enum class Swing { Normal, Ideal, Miss };

// Builds the scene, plays runs on it and keeps a record of them. Step is the only place that
// advances frames and trace, and it advances both by one, so frame n is found at trace[n - 1].
// Event handlers fill the remaining lists and counters.
class WholeRunTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/flight/data");
        engine::LayerMask::SetLayerName(8, "FlyingCharacter");
        LevelSettings& settings = LevelSettings::Instance();
        settings.groundMinResultVelocityQuorrintMode = {0, 0};
        settings.groundMaxResultVelocityQuorrintMode = {100000, 100000};
    }

    // Every tutorial passed, as on a device that has played before.
    static void PassTutorials() {
        // Has to come before StartApplication, which acts on these keys: with all of them set the
        // game rests in MainMenu, while without them it goes straight to a run waiting for its
        // jump.
        for (const char* key :
             {TutorialManager::HitTutorialFinishedKey, TutorialManager::AmazingHitTutorialFinishedKey,
              TutorialManager::RumblehornAbilityTutorialFinishedKey, TutorialManager::UpgradeTutorialFinishedKey}) {
            CustomPrefs::SetBool(key, true);
        }
    }

    // The scene the game starts with, then the shell's start-up to its first frame.
    void StartApplication() {
        using engine::GameObject;
        statistics = GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        tutorials = GameObject::Create("Tutorials")->AddComponent<TutorialManager>();

        GameObject* upgradesObject = GameObject::Create("Upgrades");
        // The object stays inactive until its list is filled, so that the component does not wake
        // up with no upgrades. The backgrounds and the camera below are built the same way.
        upgradesObject->SetActive(false);
        auto* upgrades = upgradesObject->AddComponent<UpgradeManager>();
        for (const char* name : {"Upgrades/BeatForce", "Upgrades/MaxVelocity", "Upgrades/VelocityIncreasing"}) {
            upgrades->upgradeInfos.emplace_back(name);
        }
        upgradesObject->SetActive(true);

        auto* content = GameObject::Create("Content")->AddComponent<ContentManager>();
        content->flyingCharacters.emplace_back("Characters/Penguin");
        content->beatingCharacters.emplace_back("Characters/Bear");

        GameObject* backgroundsObject = GameObject::Create("Backgrounds");
        backgroundsObject->SetActive(false);
        auto* backgrounds = backgroundsObject->AddComponent<BackgroundManager>();
        backgrounds->backgroundsTemplates = {engine::TemplateRef("Backgrounds/Start"),
                                             engine::TemplateRef("Backgrounds/Snow")};
        backgrounds->backgroundsChangeInfos = {{BackgroundType::SnowArcticLocation, 0.0f}};
        backgroundsObject->SetActive(true);

        GameObject* cameraObject = GameObject::Create("Camera");
        GameObject* lens = GameObject::Create("Lens");
        // The controller sits on the parent and the lens hangs below it, so moving the parent
        // carries the picture along.
        lens->transform()->SetParent(cameraObject->transform());
        auto* lensCamera = lens->AddComponent<engine::Camera2D>();
        cameraObject->SetActive(false);
        cameraObject->AddComponent<CameraController>()->mainCamera = lensCamera;
        cameraObject->SetActive(true);

        levels = GameObject::Create("Levels")->AddComponent<LevelsManager>();
        levels->levelTemplates = {{GameType::PenguinThrow, "Level"}};
        shell = GameObject::Create("Shell")->AddComponent<GameManager>();

        // These handlers are added before the shell starts, so they also catch the states of the
        // start-up. Tests that check an exact sequence clear the lists first.
        Level::OnLevelStateChanged() += [this](L state, engine::Vector3) { levelStates.push_back(state); };
        Level::OnDistanceChanged() += [this](float value) { shownDistances.push_back(value); };
        FlyingCharacter::OnFlyingCharacterStateChanged() +=
            [this](FlyingCharacter*, S state) { penguinStates.push_back(state); };
        GameManager::OnGameStop() += [this] { ++stops; };
        BeatingCharacter::OnBeat() += [this] {
            // Step raises frames only after the engine frame has returned, so a hit during frame
            // 31 still sees 30 here and needs the extra one. Later hits leave the first value
            // alone.
            if (hitFrame < 0) hitFrame = frames + 1;  // the frame being run
        };
        GameManager::OnGameRestart() += [this] { ++restarts; };

        shell->StartApplication();
        // This frame goes around Step, so it is neither counted nor traced, and frame 1 is the
        // first one after the start-up.
        engine->RunFrames(1);
        ASSERT_TRUE(shell->IsApplicationStarted());
        ASSERT_NE(Run(), nullptr);
    }

    Level* Run() const { return levels->CurrentLevel(); }
    // Looked up on each call and not stored, because closing the results puts a new penguin in the
    // level.
    FlyingCharacter* Penguin() const { return Run()->currentFlyingCharacter; }

    // The values are read after the engine frame, so each entry shows how that frame ended.
    void Step() {
        engine->RunFrames(1);
        ++frames;
        const engine::Vector3 p = Run()->CurrentFlyingCharacterPosition();
        // Without a penguin the state is recorded as None and the trace stays free of gaps.
        const S state = Penguin() ? Penguin()->CurrentFlyingCharacterState() : S::None;
        trace.push_back({Run()->CurrentLevelState(), state, p.x, p.y, Run()->Distance(), engine::Time::timeScale()});
    }

    // The swing the player means: the tap when the height the bear aims at
    // (0.1 s ahead) is where this swing wants it, then the hit frame.
    void SwingAndHit(Swing swing) {
        auto wanted = [&](float aimed) {
            // Most heights are passed twice, going up and coming down, so the direction is taken
            // from the last two entries. With fewer than two it counts as not falling.
            const bool falling = trace.size() >= 2 && trace.back().y < trace[trace.size() - 2].y;
            switch (swing) {
                case Swing::Ideal:
                    // By the angle formula above, 49.8 gives 10 + 70 * 19.8 / 45 = 40.8 and 52.0
                    // gives 44.2, a little inside the ideal range at both ends. The direction is
                    // ignored, so the rise may serve as well as the fall.
                    return aimed >= 49.8f && aimed <= 52.0f;
                case Swing::Normal:
                    // Heights from 35 to 42 give angles of about 17.8 to 28.7, well below the
                    // ideal ones. The fall is required because the penguin goes through the same
                    // heights on its way up.
                    return falling && aimed < 42.0f && aimed > 35.0f;
                case Swing::Miss:
                    // The bear reaches down to 30, so a penguin expected below 22 at the hit frame
                    // is out of its range. The fall is required here too, as the penguin starts at
                    // 20.
                    return falling && aimed < 22.0f;
            }
            return false;
        };
        while (frames < kFrameCap && !wanted(Penguin()->CalculateYPositionInMomentOfFallingDown(0.1f))) Step();
        GameScreen::OnMainButtonClicked().Invoke();
        // The tap falls between two frames, so this is the last frame completed before the swing.
        swingFrame = frames;
        // The hit frame is the strike animation's own event.
        while (frames < kFrameCap && hitFrame < 0) Step();
    }

    // Stops at the wanted state or at the frame cap without saying which, so callers check the
    // state afterwards. If the state is already there, no frame is run.
    void PlayUntil(L state) {
        while (frames < kFrameCap && Run()->CurrentLevelState() != state) Step();
    }

    // The menu's play tap (which is also the run's first press) to the end of the run.
    void PlayRun(Swing swing) {
        shell->StartGame(false);
        SwingAndHit(swing);
        PlayUntil(L::Finish);
    }

    // Closing the results hands the level back for the next run.
    void CloseResults(GUIScreenType type) {
        // A bare screen carrying only its type is enough, since the shell reacts to the hide event
        // and the type of the screen that comes with it.
        auto* screen = engine::GameObject::Create("Results")->AddComponent<GUIScreen>();
        screen->screenType = type;
        GUIScreen::OnHide().Invoke(screen);
    }

    // Travel toward negative x in the frames that ended with the level flying.
    float FlyingTravel() const {
        float travel = 0.0f;
        for (std::size_t i = 1; i < trace.size(); ++i) {
            // The flight goes toward smaller x, so previous minus current is positive: from -10 to
            // -12.5 adds 2.5. A step belongs to the state its frame ended in, so the step into
            // Finish is left out.
            if (trace[i].level == L::Flying) travel += trace[i - 1].x - trace[i].x;
        }
        return travel;
    }

    // Drops repeats only where they are adjacent: A, A, B, A becomes A, B, A, so a state that
    // comes back later is kept.
    template <class T>
    static std::vector<T> Collapsed(const std::vector<T>& values) {
        std::vector<T> out;
        for (const T& v : values) {
            if (out.empty() || out.back() != v) out.push_back(v);
        }
        return out;
    }

    StatisticsManager* statistics = nullptr;
    TutorialManager* tutorials = nullptr;
    LevelsManager* levels = nullptr;
    GameManager* shell = nullptr;
    std::vector<L> levelStates;
    std::vector<S> penguinStates;
    std::vector<float> shownDistances;
    std::vector<Frame> trace;
    int frames = 0;
    int swingFrame = 0;
    // -1 means no hit yet; SwingAndHit keeps stepping while it is negative.
    int hitFrame = -1;
    int stops = 0;
    int restarts = 0;
};

TEST_F(WholeRunTest, RunFromTheJumpToTheRebuild) {
    engine::Debug::SetDebugBuild(false);  // analytics leave release builds only
    PassTutorials();
    StartApplication();
    EXPECT_EQ(Run()->CurrentLevelState(), L::MainMenu);
    const float startX = Run()->CurrentFlyingCharacterPosition().x;
    // Removes what the start-up reported, so that the lists below begin with the play tap.
    levelStates.clear();
    penguinStates.clear();

    PlayRun(Swing::Normal);
    ASSERT_EQ(Run()->CurrentLevelState(), L::Finish) << "no finish in " << frames << " frames";
    EXPECT_EQ(levelStates, (std::vector<L>{L::WaitingJump, L::WaitingKick, L::Flying, L::Finish}));
    const std::vector<S> flight = Collapsed(penguinStates);
    // Stops the test before flight[1] and flight[size - 2] could reach outside a short list.
    ASSERT_GE(flight.size(), 4u);
    EXPECT_EQ(flight.front(), S::JumpDown);
    EXPECT_EQ(flight[1], S::SpaceLaunch);
    // Only the two first and the two last states are fixed; what happens between launch and slide
    // depends on the bounces.
    EXPECT_EQ(flight[flight.size() - 2], S::DeathSliding);
    EXPECT_EQ(flight.back(), S::Finish);
    EXPECT_EQ(Penguin()->DeathType(), FlyingCharacterDeathType::Slide);
    EXPECT_EQ(Run()->kickType, BitKickType::NORMAL);
    // 0.1 s is 6 frames, and the tolerance of 1.5 frames accepts 5 to 7.
    EXPECT_NEAR((hitFrame - swingFrame) / 60.0f, kHitFrameDelay, 1.5f / 60.0f) << "the strike's hit frame";
    EXPECT_GE(Penguin()->GroundCollisionXPositions().size(), 2u) << "the flight bounces on the ground";
    // Each bounce and the slide drew a track in the snow.
    Ground* ground = Run()->GetStartBackground()->CachedGround();
    ASSERT_NE(ground, nullptr);
    EXPECT_GE(ground->middleSpriteObjectsList.size(), 2u);
    EXPECT_EQ(ground->middleSpriteObjectsList.size(), ground->finalSpriteObjectsList.size());

    // The distance is the travel while flying times the score multiplier.
    EXPECT_FLOAT_EQ(Run()->currentScoreMultiplier, 0.5f);
    // With the multiplier at 0.5, 240 units of travel make a distance of 120. The small tolerance
    // covers rounding in the summed steps.
    EXPECT_NEAR(Run()->Distance(), FlyingTravel() * 0.5f, 1e-2f);
    EXPECT_GT(Run()->Distance(), 100.0f);
    EXPECT_LT(Penguin()->CachedTransform()->position().x, startX);
    ASSERT_FALSE(shownDistances.empty());
    for (float shown : shownDistances) EXPECT_EQ(shown, std::trunc(shown));
    // The event carries whole numbers while Distance() keeps its fraction: at 123.7 the last value
    // shown has to be 123.
    EXPECT_EQ(shownDistances.back(), std::trunc(Run()->Distance()));

    // The run's analytics, its parameters in the order they were written.
    const auto events = engine::Analytics::RecordedEvents();
    const auto finish =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "match_finish"; });
    // Checked before finish is dereferenced below, as the event may not have been found.
    ASSERT_NE(finish, events.end());
    std::vector<std::string> names;
    for (const auto& [name, value] : finish->parameters) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"minutes_in_game", "internet", "ability_not_activated", "meters",
                                               "kick_type", "match_number", "session_number"}));
    // The cast cuts the fraction off, so the reported metres match the last distance shown.
    EXPECT_EQ(std::get<std::int64_t>(finish->parameters.at("meters")), static_cast<std::int64_t>(Run()->Distance()));
    EXPECT_EQ(std::get<std::string>(finish->parameters.at("kick_type")), "normal");

    // The results: stop once, the best distance stored, then the rebuild on closing them.
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(Run()->isRecordBroken);
    EXPECT_FLOAT_EQ(statistics->MaxDistance(), Run()->Distance());
    EXPECT_EQ(statistics->MatchesCount(), 1);
    // Kept only to compare addresses after the rebuild; it is not dereferenced again.
    FlyingCharacter* flown = Penguin();
    CloseResults(GUIScreenType::LeaderBoard);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(Run()->CurrentLevelState(), L::MainMenu);
    ASSERT_NE(Penguin(), nullptr);
    EXPECT_NE(Penguin(), flown);
    EXPECT_EQ(Penguin()->CurrentFlyingCharacterState(), S::BeforeJumpDown);
    EXPECT_FLOAT_EQ(Run()->CurrentFlyingCharacterPosition().x, startX);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // One more frame shows that the rebuilt run stays in the menu and does not start by itself.
    Step();
    EXPECT_EQ(Run()->CurrentLevelState(), L::MainMenu);

    std::printf("[ run ] normal swing: swing at frame %d, hit at %d, finish at %d, distance %.1f\n", swingFrame,
                hitFrame, frames, Run()->Distance());
}

TEST_F(WholeRunTest, SameSeedRepeatsTheRunFrameForFrame) {
    PassTutorials();
    StartApplication();
    PlayRun(Swing::Normal);
    // Copied, because the member is cleared for the second run.
    const std::vector<Frame> first = trace;
    ASSERT_FALSE(first.empty());

    // Ending and restarting the world by hand gives the second run a fresh engine within one test.
    // The calls stay paired, since the framework makes the first SetUp and the last TearDown.
    TearDown();
    SetUp();
    // The fixture object itself lives on, so its records have to be reset. An old hitFrame would
    // end the wait for the hit at once, and old frames would use up part of the cap.
    trace.clear();
    frames = 0;
    hitFrame = -1;
    PassTutorials();
    StartApplication();
    PlayRun(Swing::Normal);
    // Equal lengths are required first, as the loop indexes both lists with the same i.
    ASSERT_EQ(trace.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(trace[i], first[i]) << "frame " << i;
}

TEST_F(WholeRunTest, MissedSwingSticksWithoutDistanceAndGoesToTheWhackAMole) {
    PassTutorials();
    StartApplication();
    // A stored best of 500 makes it visible if the run's zero distance were written over it.
    statistics->SetMaxDistance(500.0f);
    levelStates.clear();
    penguinStates.clear();
    PlayRun(Swing::Miss);
    ASSERT_EQ(Run()->CurrentLevelState(), L::Finish);
    EXPECT_EQ(Run()->kickType, BitKickType::MISS);
    // Flying is absent: the level goes from waiting for the kick directly to Finish.
    EXPECT_EQ(levelStates, (std::vector<L>{L::WaitingJump, L::WaitingKick, L::Finish}));
    EXPECT_EQ(Collapsed(penguinStates), (std::vector<S>{S::JumpDown, S::Finish}));
    EXPECT_EQ(Penguin()->DeathType(), FlyingCharacterDeathType::Stick);
    EXPECT_NEAR(Run()->CurrentFlyingCharacterPosition().y, 0.0f, 0.5f) << "the penguin rests on the ground line";
    EXPECT_EQ(Run()->Distance(), 0.0f);
    EXPECT_EQ(stops, 1);
    // The whack-a-mole path: no record, the best and previous distances untouched.
    EXPECT_FALSE(Run()->isRecordBroken);
    EXPECT_FLOAT_EQ(statistics->MaxDistance(), 500.0f);
    EXPECT_FLOAT_EQ(statistics->PreviousDistance(), 0.0f);
    // A missed run does not count as a match, whereas the normal run in the first test raises this
    // to 1.
    EXPECT_EQ(statistics->MatchesCount(), 0);
    // Closing the leaderboard while the whack-a-mole holds the run changes nothing.
    Run()->currentLevelState = L::WhackAMole;
    // The same call rebuilds the level in the first test; here the state set just above has to
    // hold it back.
    CloseResults(GUIScreenType::LeaderBoard);
    EXPECT_EQ(restarts, 0);
    std::printf("[ run ] missed swing: swing at frame %d, hit at %d, finish at %d\n", swingFrame, hitFrame, frames);
}

TEST_F(WholeRunTest, IdealKickSlowsTimeThenRestoresItOnTime) {
    PassTutorials();
    StartApplication();
    // PlayRun is not used, because the kick type and the Flying state are checked right at the
    // hit, before the run goes on to its end.
    shell->StartGame(false);
    SwingAndHit(Swing::Ideal);
    EXPECT_EQ(Run()->kickType, BitKickType::AMAZING);
    EXPECT_EQ(Run()->CurrentLevelState(), L::Flying);

    // 0.3 from 0.1 s after the swing, back to 1 0.6 s (real time) after the hit frame.
    const int swingTrace = swingFrame - 1;
    int slowFrom = -1;
    int fastFrom = -1;
    PlayUntil(L::Finish);
    // Frame n is entry n - 1, so the search begins at the swing's own entry and a found index is
    // turned back into a frame number by adding one.
    for (std::size_t i = static_cast<std::size_t>(swingTrace); i < trace.size(); ++i) {
        if (slowFrom < 0 && trace[i].timeScale == 0.3f) slowFrom = static_cast<int>(i) + 1;
        // Looked for only once the slow part has been seen, because the scale is 1 before it as
        // well.
        if (slowFrom >= 0 && fastFrom < 0 && trace[i].timeScale == 1.0f) fastFrom = static_cast<int>(i) + 1;
    }
    ASSERT_GT(slowFrom, 0);
    ASSERT_GT(fastFrom, slowFrom);
    // 0.1 s is 6 frames, and 2.5 frames of tolerance accept 4 to 8.
    EXPECT_NEAR((slowFrom - swingFrame) / 60.0f, 0.1f, 2.5f / 60.0f);
    // 0.6 s is 36 frames, accepted from 34 to 38. Were the wait measured in game time slowed to
    // 0.3, it would last about 2 s, or 120 frames, and fail here.
    EXPECT_NEAR((fastFrom - hitFrame) / 60.0f, 0.6f, 2.5f / 60.0f);
    EXPECT_EQ(Run()->CurrentLevelState(), L::Finish);
    std::printf("[ run ] ideal kick: swing at frame %d, hit at %d, slow from %d, fast from %d, finish at %d\n",
                swingFrame, hitFrame, slowFrom, fastFrom, frames);
}

TEST_F(WholeRunTest, FreshInstallGoesStraightIntoARunUnderTheHitTutorial) {
    StartApplication();
    ASSERT_TRUE(tutorials->isHitTutorialActive);
    // The forced start builds the run screen's run: waiting for the first press.
    EXPECT_EQ(Run()->CurrentLevelState(), L::WaitingJump);
    // A frame without any press, to show that the waiting run does not jump by itself.
    Step();
    EXPECT_EQ(Penguin()->CurrentFlyingCharacterState(), S::BeforeJumpDown) << "no jump before the first press";
    levelStates.clear();
    // This press takes the place of StartGame, which starts the jump in the other tests; the run
    // already exists, so PlayRun is not used.
    GameScreen::OnMainButtonClicked().Invoke();
    EXPECT_EQ(Run()->CurrentLevelState(), L::WaitingKick);
    SwingAndHit(Swing::Normal);
    PlayUntil(L::Finish);
    ASSERT_EQ(Run()->CurrentLevelState(), L::Finish);
    // The list was cleared just before the first press, so it begins with the state that press
    // leads to.
    EXPECT_EQ(levelStates.front(), L::WaitingKick);
    EXPECT_EQ(levelStates.back(), L::Finish);
    EXPECT_TRUE(tutorials->IsHitTutorialFinished());

    // The next run is built straight away, waiting for its jump: the ability tutorial is still to come.
    CloseResults(GUIScreenType::LeaderBoard);
    EXPECT_EQ(restarts, 1);
    // In the first test, with every tutorial passed, the same closing leads to MainMenu instead.
    EXPECT_EQ(Run()->CurrentLevelState(), L::WaitingJump);
    EXPECT_EQ(Penguin()->CurrentFlyingCharacterState(), S::BeforeJumpDown);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    std::printf("[ run ] hit tutorial: swing at frame %d, hit at %d, finish at %d\n", swingFrame, hitFrame, frames);
}

}  // namespace

namespace {

TEST_F(WholeRunTest, AbilityTutorialKicksEveryRunTheSameWay) {
    // The same keys as in PassTutorials except RumblehornAbilityTutorialFinishedKey, so the
    // ability tutorial is the one still open when the game starts.
    for (const char* key : {TutorialManager::HitTutorialFinishedKey, TutorialManager::AmazingHitTutorialFinishedKey,
                            TutorialManager::UpgradeTutorialFinishedKey}) {
        CustomPrefs::SetBool(key, true);
    }
    StartApplication();
    ASSERT_TRUE(tutorials->isRumblehornAbilityTutorialActive);
    EXPECT_EQ(Run()->CurrentLevelState(), L::WaitingJump);
    std::vector<engine::Vector2> kicks;
    Level::OnFlyingStart() += [&](engine::Vector2 v) { kicks.push_back(v); };
    shell->StartGame(false);
    SwingAndHit(Swing::Normal);
    // Exactly one launch is expected, and the check also protects the access to kicks[0].
    ASSERT_EQ(kicks.size(), 1u);
    // The launch has to equal the tutorial's constants exactly, although a normal swing may meet
    // the penguin anywhere within a range of heights.
    EXPECT_EQ(kicks[0],
              (engine::Vector2{Level::RUMBLEHORN_TUTORIAL_BEAT_FORCE_X, Level::RUMBLEHORN_TUTORIAL_BEAT_FORCE_Y}));
}

}  // namespace
