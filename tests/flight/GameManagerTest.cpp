/*
 * Checks the game shell: pausing, time scale, start-up, suspend events, daily publisher flags, the
 * idle counter and the start-up template. Pauses, instant changes and ramps all act on the one
 * global time scale. A pause holds it at 0 while the scale to return to is kept aside. Ramps and
 * the idle counter advance only as the test runs frames, so their expected values are counted in
 * frames. Version, banner count and publisher times pass through stored preferences, which a test
 * sets before the call that reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/GameManager.h"
#include "framework/CustomPrefs.h"
#include "guikit/sprites/SpriteBaseMesh.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/Template.h"
#include "platform/time/DateTime.h"
#include "progression/ProposalManager.h"
#include "publisher/ad/QuelbyADRewardLogic.h"
#include "publisher/plugin/QuelbyPlugin.h"
#include "publisher/plugin/QuelbySDKInit.h"
#include "support/EngineTest.h"

namespace {

class GameManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        shell = engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        senderA = engine::GameObject::Create("A")->transform();
        senderB = engine::GameObject::Create("B")->transform();
        GameManager::OnGamePause() += [this](bool paused) { pauses.push_back(paused); };
    }

    // Start-up through to the deferred step, so the frame loop drives the ramp.
    void StartApplication() {
        shell->StartApplication();
        engine->RunFrames(2);
        // In a helper, ASSERT_TRUE leaves only the helper; the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE(shell->IsApplicationStarted());
    }

    GameManager* shell = nullptr;
    // The two senders serve only as identities, since the shell tells pause holders apart by the
    // component passed in.
    engine::Component* senderA = nullptr;
    engine::Component* senderB = nullptr;
    std::vector<bool> pauses;
};

TEST_F(GameManagerTest, PauseIsHeldWhileAnySenderHoldsIt) {
    shell->PauseGame(true, senderA);
    shell->PauseGame(true, senderB);
    shell->PauseGame(false, senderA);
    EXPECT_TRUE(shell->IsGamePaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Two pauses raise one event, because only the change between running and paused is reported.
    EXPECT_EQ(pauses, (std::vector<bool>{true}));

    // A sender that holds nothing changes nothing.
    shell->PauseGame(false, senderA);
    EXPECT_TRUE(shell->IsGamePaused());

    shell->PauseGame(false, senderB);
    EXPECT_FALSE(shell->IsGamePaused());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// Holders act as a set, not a count: pausing twice with A leaves one entry, so one release takes
// the scale from 0 back to 1.
TEST_F(GameManagerTest, OneSenderPausingTwiceResumesWithOneRelease) {
    shell->PauseGame(true, senderA);
    shell->PauseGame(true, senderA);
    shell->PauseGame(false, senderA);
    EXPECT_FALSE(shell->IsGamePaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, ResumeRestoresSlowMotionAndChangesWhilePausedLandOnTheRestoredScale) {
    shell->ChangeTimeScale(0.3f);
    shell->PauseGame(true, senderA);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    shell->PauseGame(false, senderA);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);

    shell->PauseGame(true, senderA);
    // Goes to the remembered scale, not the live one, so the release gives 1 and not the earlier
    // 0.3.
    shell->ChangeTimeScale(1.0f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    shell->PauseGame(false, senderA);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, RampIsLinearInUnscaledTimeAndAnInstantChangeDoesNotStopIt) {
    StartApplication();
    const float step = engine::Time::unscaledDeltaTime();
    // From 0 to 1 over ten frames, so five frames give 0.5. In scaled time the ramp could not
    // leave its starting scale of 0.
    shell->ChangeTimeScale(0.0f, 1.0f, 10.0f * step);
    engine->RunFrames(5);
    EXPECT_NEAR(engine::Time::timeScale(), 0.5f, 1e-4f);

    // The instant value is overwritten by the ramp, which now heads for 0.3.
    shell->ChangeTimeScale(0.3f);
    engine->RunFrames(5);
    EXPECT_NEAR(engine::Time::timeScale(), 0.3f, 1e-4f);
    // Three frames past the end show that the ramp is over and its last value holds.
    engine->RunFrames(3);
    EXPECT_NEAR(engine::Time::timeScale(), 0.3f, 1e-4f);
}

TEST_F(GameManagerTest, RampOfLengthZeroChangesNothing) {
    StartApplication();
    // Neither the start value 0.2 nor the end value 0.5 may be applied, so the scale stays at 1.
    shell->ChangeTimeScale(0.2f, 0.5f, 0.0f);
    engine->RunFrames(3);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, RestartSetsTheScaleBackToOneAndRaisesRestart) {
    int restarts = 0;
    GameManager::OnGameRestart() += [&] { ++restarts; };
    shell->ChangeTimeScale(0.3f);
    shell->RestartGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(restarts, 1);
}

TEST_F(GameManagerTest, ApplicationVersionChangeIsRaisedOnlyAgainstAStoredVersion) {
    int changes = 0;
    GameManager::OnApplicationVersionChanged() += [&] { ++changes; };
    engine::Application::SetVersion("1.2");
    StartApplication();
    // With nothing stored yet, the first start only saves 1.2. The second finds 1.2 against 1.3,
    // raises the event once and saves 1.3.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(CustomPrefs::GetString("application_version"), "1.2");

    engine::Application::SetVersion("1.3");
    shell->StartApplication();
    engine->RunFrames(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(CustomPrefs::GetString("application_version"), "1.3");
}

TEST_F(GameManagerTest, SuspendEventCarriesTheTimeSinceTheLastChangeAndNeverANegativeSpan) {
    std::vector<double> spans;
    std::vector<bool> starts;
    GameManager::OnGameSuspend() += [&](bool, bool isStart, engine::TimeSpan span) {
        spans.push_back(span.TotalSeconds());
        starts.push_back(isStart);
    };
    // The exact comparison at the end relies on the clock standing still between this reading and
    // the shell's own.
    const engine::DateTime now = engine::DateTime::Now();
    GameManager::SetLastBackgroundStateChangeTime(now - engine::TimeSpan::FromSeconds(90));
    shell->CheckSuspendEvent(true, false);
    // The device clock set back: the stored time lies ahead.
    GameManager::SetLastBackgroundStateChangeTime(now + engine::TimeSpan::FromSeconds(3600));
    shell->CheckSuspendEvent(false, false);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_NEAR(spans[0], 90.0, 1e-3);
    // The stored time is 3600 s ahead, which would give a span of -3600 s; it is raised to 0.
    EXPECT_EQ(spans[1], 0.0);
    EXPECT_EQ(GameManager::LastBackgroundStateChangeTime(), now);
}

TEST_F(GameManagerTest, FirstReachableFrameRaisesTheStartSuspendOnce) {
    int startEvents = 0;
    GameManager::OnGameSuspend() += [&](bool entered, bool isStart, engine::TimeSpan) {
        // Only a return from suspension that carries the start flag is counted, so other suspend
        // events do not disturb the result.
        if (!entered && isStart) ++startEvents;
    };
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    engine->RunFrames(3);
    EXPECT_EQ(startEvents, 0);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // More frames than the event needs, so a repeat in a later frame would show up in the count.
    engine->RunFrames(3);
    EXPECT_EQ(startEvents, 1);
    EXPECT_TRUE(shell->IsStartApplication());
}

// The ages are seconds before now. A flag is expected to be 1 while its age is under a day of
// 86400 s: 86399 still counts, 86400 does not.
struct DailyCase {
    int showAgo;
    int videoAgo;
    int expectedShow;
    int expectedVideoUp;
};

TEST_F(GameManagerTest, DailyPublisherFlagsAtStart) {
    // Whole seconds since the Unix epoch, the unit in which both times are stored; an int holds
    // them until January 2038.
    const int now = static_cast<int>((engine::DateTime::UtcNow().Ticks() - engine::DateTime::UnixEpochTicks) /
                                     engine::TimeSpan::TicksPerSecond);
    // The last case puts the two ages on different sides of the limit, which shows that each flag
    // follows its own time.
    for (const DailyCase& c :
         {DailyCase{100, 100, 1, 1}, DailyCase{86400, 86400, 0, 0}, DailyCase{86399, 90000, 1, 0}}) {
        engine::PlayerPrefs::SetInt("QY_ShowTime", now - c.showAgo);
        engine::PlayerPrefs::SetInt("QY_VideoTime", now - c.videoAgo);
        // Set to 1 before each start, so a 0 afterwards proves that Start cleared it.
        engine::PlayerPrefs::SetInt("QY_VideoUP", 1);
        shell->Start();
        EXPECT_EQ(engine::PlayerPrefs::GetInt("QY_Show"), c.expectedShow) << c.showAgo;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("QY_VideoUP"), c.expectedVideoUp) << c.videoAgo;
    }
}

}  // namespace

namespace {

class GameManagerIdleTest : public GameManagerTest {
protected:
    // Frames of the fixed 1/60 s step.
    void RunSeconds(float seconds) { engine->RunFrames(static_cast<int>(std::lround(seconds * 60.0f))); }
    // The idle counter as the frame loop last wrote it to the log.
    int LastLoggedCounter() const {
        const std::vector<std::string> lines = log->messages(engine::LogType::Log);
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            // The counter is logged as a bare number, so the newest line made up only of digits is
            // taken. Empty lines are excluded first, because all_of accepts them and stoi would
            // throw.
            if (!it->empty() && std::all_of(it->begin(), it->end(), ::isdigit)) return std::stoi(*it);
        }
        // Stands for no counter logged; it cannot be mistaken for one, since a line with a minus
        // sign is not matched.
        return -1;
    }
};

TEST_F(GameManagerIdleTest, CounterCountsScaledSecondsAndIsHeldByTheBannerCount) {
    engine::PlayerPrefs::SetInt("QYBanner", 4);
    RunSeconds(10.0f);
    // One step at once, then one each second.
    EXPECT_EQ(shell->IdleSeconds(), 10);
    EXPECT_EQ(LastLoggedCounter(), 10);

    // Paused, the one-second steps stand still.
    shell->PauseGame(true, senderA);
    RunSeconds(5.0f);
    EXPECT_EQ(shell->IdleSeconds(), 10);
    shell->PauseGame(false, senderA);

    // Below four banners the counter stays at 0.
    engine::PlayerPrefs::SetInt("QYBanner", 3);
    RunSeconds(3.0f);
    EXPECT_EQ(LastLoggedCounter(), 0);
    // Up to 1 is accepted, as a one-second step may have come after the counter was last set to 0.
    EXPECT_LE(shell->IdleSeconds(), 1);
}

TEST_F(GameManagerIdleTest, WithoutAReadyInterstitialTheCounterStartsAgainAtTheMinute) {
    engine::PlayerPrefs::SetInt("QYBanner", 10);
    // Steps at 0 to 59 s give 60. The step at 60 s falls in the next run, on a counter that has
    // gone back to 0, and makes it 1.
    RunSeconds(59.5f);
    EXPECT_EQ(shell->IdleSeconds(), 60);
    RunSeconds(1.0f);
    EXPECT_EQ(shell->IdleSeconds(), 1);
}

TEST_F(GameManagerIdleTest, CallInNextFrameRunsAtTheEndOfTheFrame) {
    int calls = 0;
    GameManager::CallInNextFrame([&] { ++calls; });
    // An empty callback must be accepted without disturbing the one already queued.
    GameManager::CallInNextFrame(nullptr);
    EXPECT_EQ(calls, 0);
    engine->RunFrames(1);
    EXPECT_EQ(calls, 1);
    // A callback is dropped once it has run, so further frames must not call it again.
    engine->RunFrames(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

// The game's own start-up template, as the application makes it.
class GameStartUpTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The template is looked up under the data path, so this must be set before Instantiate is
        // called.
        engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    }
};

TEST_F(GameStartUpTest, TheShellStartsThePublisherAndItsLoginAndTheManagersOfItsTemplate) {
    engine::GameObject* root = engine::Instantiate(std::string_view("Game"));
    ASSERT_NE(root, nullptr);
    GameManager* shell = root->GetComponent<GameManager>();
    ASSERT_NE(shell, nullptr);
    engine->RunFrames(1);
    shell->StartApplication();
    // Two seconds at the fixed step, which gives the deferred start and the publisher's login time
    // to finish.
    engine->RunFrames(120);
    ASSERT_TRUE(shell->IsApplicationStarted());

    QuelbyPlugin* plugin = QuelbyPlugin::Instance();
    ASSERT_TRUE(plugin->quelbySDKInit);
    EXPECT_TRUE(plugin->quelbySDKInit->Sucess());
    // Checked before it is dereferenced on the next line; a failure here ends the test instead of
    // crashing it.
    ASSERT_TRUE(plugin->quelbySDKInit->Open_id);
    EXPECT_FALSE(plugin->quelbySDKInit->Open_id->empty());
    EXPECT_TRUE(plugin->quelbySDKAD);
    EXPECT_NE(QuelbyMoveBehaviourSingleton<QuelbyADRewardLogic>::Instance(), nullptr);
    EXPECT_TRUE(SpriteBaseMesh::GlobalDisableRoundShift());

    // The proposals come from their template, before the pre-load restores the chest.
    ProposalManager* proposals = ProposalManager::InstanceIfExist();
    ASSERT_NE(proposals, nullptr);
    EXPECT_FLOAT_EQ(proposals->secondsBetweenFreeChestProposals, 4.0f * 3600.0f);
    // A second manager would mean that one had been created besides the template's.
    EXPECT_EQ(engine->FindObjectsOfType<ProposalManager>().size(), 1u);
}

}  // namespace
