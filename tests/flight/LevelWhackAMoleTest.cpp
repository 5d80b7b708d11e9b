/*
 * Plays the whack-a-mole that follows a run without distance, on a Level built by hand in an
 * otherwise bare world. Miss puts the level into a finished run at distance zero, queues one
 * random draw and raises the screen event that makes the level choose between one whack and three.
 * From there the tests tap or let frames pass, then raise the bear's whack frame and the end of
 * its shot through static events, reading the level's flags and count in between. That order
 * matters: a counted whack shows only after the whack frame, and the next one opens only after the
 * shot has ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SourcePaths.h"
#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/device/Analytics.h"
#include "platform/resources/Template.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIScreen.h"
#include "support/EngineTest.h"
#include "world/CourseTestSupport.h"

namespace {

// A level after a missed swing, with stand-ins for the bear and the penguin:
// the test plays the bear's whack and shot frames and the penguin's end.
class LevelWhackAMoleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        random.Install();
        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        // The level here is not made from a template, so the manager is handed it as the current
        // one.
        levels->currentLevel = level;
        // Three is also the count a loaded level falls back to, as the last test shows.
        level->whacksCount = 3;
        level->currentFlyingCharacter = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        level->currentBeatingCharacter = engine::GameObject::Create("Bear")->AddComponent<BeatingCharacter>();
        whackScreen = Screen(GUIScreenType::WhackAMole);
        gameScreen = Screen(GUIScreenType::Game);
    }

    GUIScreen* Screen(GUIScreenType type) {
        auto* screen = engine::GameObject::Create("Screen")->AddComponent<GUIScreen>();
        screen->screenType = type;
        return screen;
    }

    // The missed run reaches the whack-a-mole screen with the draw given.
    void Miss(double draw) {
        // State and distance go in before the screen event because the level reads them while
        // handling it. With 12 in place of 0 it stays in Finish, as
        // ARunWithDistanceDoesNotEnterTheWhackAMole checks.
        level->currentLevelState = LevelState::Finish;
        level->distance = 0.0f;
        // Queued before the event: the choice of one or three whacks is already made when Invoke
        // returns.
        random.Push({draw});
        GUIScreen::OnShow().Invoke(whackScreen);
    }

    // Frames of the run: the shell's level update is not running in this world.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // One call is a sixtieth of a second, so Frames(55) is about 0.92 s and Frames(180) is
            // 3 s.
            level->UpdateLevel(1.0f / 60.0f);
            engine->RunFrames(1);
        }
    }

    // The bear's whack frame and the end of its shot.
    void BearWhacks() { BeatingCharacter::OnWhack().Invoke(); }
    void BearShotEnds() { BeatingCharacter::OnShot().Invoke(); }

    coursetest::ScriptedRandom random;
    StatisticsManager* statistics = nullptr;
    Level* level = nullptr;
    GUIScreen* whackScreen = nullptr;
    GUIScreen* gameScreen = nullptr;
};

TEST_F(LevelWhackAMoleTest, ADrawOfExactlyTheChanceIsTheSingleFinishingWhack) {
    // 0.8 is the edge of the range and still gives the single whack; the next test draws 0.81 and
    // gets three.
    Miss(0.8);
    EXPECT_EQ(level->CurrentLevelState(), LevelState::WhackAMole);
    EXPECT_TRUE(level->isOneWhackEnabled);
    level->WhackAMole();
    EXPECT_FALSE(level->isWhackEnabled);
    level->WhackAMole();  // a tap during the whack
    BearWhacks();
    // The finishing whack leaves the count at 0, unlike the three-whack case, where each whack
    // frame adds one.
    EXPECT_EQ(level->currentWhacksCount, 0);
    BearShotEnds();
    EXPECT_FALSE(level->isWhackEnabled);  // the bear idles: nothing more to whack
    // Three seconds is well beyond the roughly one-second delay of the automatic whack, so a whack
    // reopened by a timer would show.
    Frames(180);
    EXPECT_FALSE(level->isWhackEnabled);
}

TEST_F(LevelWhackAMoleTest, AboveTheChanceThreeWhacksComeByTapOrByTheTimerThenTheBearIdles) {
    struct Case {
        const char* name;
        bool taps[3];
    };
    const Case cases[] = {
        {"tapped", {true, true, true}}, {"automatic", {false, false, false}}, {"mixed", {false, true, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one level, so entering again has to reset the count: the first whack of
        // the second case must read 1, not 4.
        Miss(0.81);
        ASSERT_FALSE(level->isOneWhackEnabled);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(level->isWhackEnabled) << i;
            if (c.taps[i]) {
                level->WhackAMole();
            } else {
                // 55 frames make 0.92 s and the further 10 make 1.08 s, so the automatic whack has
                // to start between those two points.
                Frames(55);
                EXPECT_TRUE(level->isWhackEnabled);  // not before the delay
                Frames(10);
            }
            EXPECT_FALSE(level->isWhackEnabled);
            level->WhackAMole();  // a tap during the whack does nothing
            BearWhacks();
            // The count moves on the bear's whack frame and not on the tap, so the extra tap above
            // must leave it at i + 1.
            EXPECT_EQ(level->currentWhacksCount, i + 1);
            BearShotEnds();
        }
        EXPECT_FALSE(level->isWhackEnabled);
        Frames(180);
        level->WhackAMole();
        EXPECT_EQ(level->currentWhacksCount, 3);
        // The penguin's sequence ends: back on the run screen, waiting for the jump.
        level->currentLevelState = LevelState::WhackAMole;
        FlyingCharacter::OnWhackFinished().Invoke();
        GUIScreen::OnShow().Invoke(gameScreen);
        EXPECT_EQ(level->CurrentLevelState(), LevelState::WaitingJump);
    }
}

TEST_F(LevelWhackAMoleTest, EveryMissCountsOnceStoredAndReported) {
    // A stored total of 4 keeps the two counters apart: the total goes to 5 and 6 while the misses
    // in a row go to 1 and 2.
    statistics->SetMissKicksCount(4);
    engine::Debug::SetDebugBuild(false);  // development builds send no game events
    for (int miss = 1; miss <= 2; ++miss) {
        Miss(0.1);
        // The first showing has already moved the level from Finish to WhackAMole, so this one
        // finds no finished run to count.
        GUIScreen::OnShow().Invoke(whackScreen);  // shown again while whacking: no second count
        EXPECT_EQ(statistics->MissInARowCount(), miss);
        EXPECT_EQ(CustomPrefs::GetInt("miss_kicks_count"), 4 + miss);
    }
    engine::Debug::SetDebugBuild(true);
    std::vector<engine::AnalyticsParameters> sent;
    // Other events may be recorded as well, so only the miss_kick ones are kept, in the order they
    // were sent.
    for (const auto& event : engine::Analytics::RecordedEvents()) {
        if (event.name == "miss_kick") sent.push_back(event.parameters);
    }
    EXPECT_EQ(sent,
              (std::vector<engine::AnalyticsParameters>{{{"count", std::int64_t{5}}}, {{"count", std::int64_t{6}}}}));
}

TEST_F(LevelWhackAMoleTest, ARunWithDistanceDoesNotEnterTheWhackAMole) {
    level->currentLevelState = LevelState::Finish;
    level->distance = 12.0f;
    GUIScreen::OnShow().Invoke(whackScreen);
    EXPECT_EQ(level->CurrentLevelState(), LevelState::Finish);
    EXPECT_EQ(statistics->MissKicksCount(), 0);
}

TEST_F(LevelWhackAMoleTest, AWhackCountOtherThanThePenguinsSequenceIsLoggedAndPlayedAsThree) {
    engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/flight/data/markers");
    // The count is corrected during instantiation itself, since no frame runs between this line
    // and the checks.
    engine::GameObject* made = engine::Instantiate(std::string_view("FiveWhacks"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "whacksCount 5"));
    EXPECT_EQ(made->GetComponent<Level>()->whacksCount, 3);
}

}  // namespace
