/*
 * Follows a run through its states, from the jump and the kick to the flight and the results, and
 * checks what it leaves in the statistics and in the store of dead penguins. Most steps are
 * triggered by raising the static events that the screens, the bear and the penguin would raise,
 * while flight frames are made by moving the penguin and updating the level. The fixture records
 * state changes and distance events in order. Several tests set the level's state and distance
 * directly, to start from a late point of the run without playing up to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flight/BeatingCharacter.h"
#include "flight/DeadCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "framework/Services.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/PublisherEventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIScreen.h"
#include "screens/GameScreen.h"
#include "support/EngineTest.h"
#include "world/ObstacleManager.h"

namespace {

using Dead = Level::DeadFlyingCharacter;

// A level with a stand-in penguin and bear, driven on the fixed step by the shell.
class LevelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        shell = engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        // The shell reaches the level through this manager, so frames run by the engine would not
        // drive the level without it.
        levels->currentLevel = level;
        penguin = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        bear = engine::GameObject::Create("Bear")->AddComponent<BeatingCharacter>();
        level->currentFlyingCharacter = penguin;
        level->currentBeatingCharacter = bear;
        Level::OnLevelStateChanged() += [this](LevelState state, engine::Vector3) { states.push_back(state); };
        Level::OnDistanceChanged() += [this](float d) { distances.push_back(d); };
    }

    // Sets the penguin's own state before raising the event, so a handler that reads the field and
    // one that uses the argument see the same value.
    void PenguinState(FlyingCharacterState state) {
        penguin->currentFlyingCharacterState = state;
        FlyingCharacter::OnFlyingCharacterStateChanged().Invoke(penguin, state);
    }

    // A flight frame with the penguin moved to x.
    void FlyTo(float x) {
        penguin->transform()->SetPosition({x, 5.0f, 0.0f});
        // Updates the level by hand for one sixtieth of a second, so the distance is known exactly
        // and no engine frame has to run.
        level->UpdateLevel(1.0f / 60.0f);
    }

    StatisticsManager* statistics = nullptr;
    GameManager* shell = nullptr;
    Level* level = nullptr;
    FlyingCharacter* penguin = nullptr;
    BeatingCharacter* bear = nullptr;
    std::vector<LevelState> states;
    std::vector<float> distances;
};

TEST_F(LevelTest, RunGoesFromJumpThroughKickAndFlightToFinishAndHandsOver) {
    int stops = 0;
    GameManager::OnGameStop() += [&] { ++stops; };
    level->StartLevel();
    // The first press makes the penguin jump and moves the level to WaitingKick. The same button
    // then starts the bear's swing, so the state decides what a press means.
    GameScreen::OnMainButtonClicked().Invoke();
    EXPECT_EQ(level->CurrentLevelState(), LevelState::WaitingKick);

    // The stand-in bear's swing misses: no state change, the kick is a miss.
    GameScreen::OnMainButtonClicked().Invoke();
    BeatingCharacter::OnBeat().Invoke();
    EXPECT_EQ(level->CurrentLevelState(), LevelState::WaitingKick);
    EXPECT_EQ(level->kickType, BitKickType::MISS);

    PenguinState(FlyingCharacterState::Flying);
    // The match is counted when the flight begins, not when the level starts or the run finishes.
    EXPECT_EQ(statistics->MatchesCount(), 1);
    FlyTo(-10.0f);
    FlyTo(-30.5f);
    EXPECT_FLOAT_EQ(level->Distance(), 30.5f);
    // The level keeps the full 30.5 while listeners are given whole units, so the event and the
    // getter differ on purpose.
    EXPECT_EQ(distances.back(), 30.0f);

    PenguinState(FlyingCharacterState::Finish);
    // The comparison covers the entire list, so a repeated or additional state change fails here
    // too. The missed swing in particular must not have added one.
    EXPECT_EQ(states, (std::vector<LevelState>{LevelState::WaitingJump, LevelState::WaitingKick, LevelState::Flying,
                                               LevelState::Finish}));
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(statistics->MaxDistance(), 30.5f);
    // The run began with no stored best, so 30.5 is both the new maximum and a record.
    EXPECT_TRUE(level->isRecordBroken);
}

TEST_F(LevelTest, RunWithoutDistanceGoesToWhackAMoleAndLeavesTheBestAlone) {
    statistics->SetMaxDistance(50.0f);
    level->StartLevel();
    GameScreen::OnMainButtonClicked().Invoke();
    // The penguin finishes straight from WaitingKick with no flight frame, so the distance is
    // still zero. It is stored as the previous distance, and the best of 50 is left alone.
    PenguinState(FlyingCharacterState::Finish);
    EXPECT_EQ(level->CurrentLevelState(), LevelState::Finish);
    EXPECT_FALSE(level->isRecordBroken);
    EXPECT_FLOAT_EQ(statistics->MaxDistance(), 50.0f);
    EXPECT_FLOAT_EQ(statistics->PreviousDistance(), 0.0f);
}

TEST_F(LevelTest, EqualingTheBestStoresThePreviousDistanceWithoutARecord) {
    statistics->SetMaxDistance(40.0f);
    level->currentLevelState = LevelState::Flying;
    level->distance = 40.0f;
    // Called directly with the distance equal to the best. A record needs a strictly greater
    // distance, but the previous distance is stored either way.
    level->ShowLeaderBoard();
    EXPECT_FALSE(level->isRecordBroken);
    EXPECT_FLOAT_EQ(statistics->PreviousDistance(), 40.0f);
}

TEST_F(LevelTest, EatenPenguinsResultsComeAfterTheDelay) {
    // Half a second is 30 frames at 60 per second. The first 20 frames fall short of it and the
    // next 20 pass it, so the delay is checked from both sides.
    level->killingPiranhasDelay = 0.5f;
    level->currentLevelState = LevelState::Flying;
    penguin->deathType = FlyingCharacterDeathType::Eaten;
    PenguinState(FlyingCharacterState::Finish);
    EXPECT_EQ(level->CurrentLevelState(), LevelState::Flying);
    engine->RunFrames(20);
    EXPECT_EQ(level->CurrentLevelState(), LevelState::Flying);
    engine->RunFrames(20);
    EXPECT_EQ(level->CurrentLevelState(), LevelState::Finish);
}

TEST_F(LevelTest, AWhalesSwallowEndsTheRunAtOnceAndStopsTheCourse) {
    auto* obstacles = engine::GameObject::Create("Obstacles")->AddComponent<ObstacleManager>();
    obstacles->SetGenerationObstaclesAvailability(true);
    // The same delay as in the test above is set here to show that being swallowed overrides it:
    // no frame runs between the event and the checks.
    level->killingPiranhasDelay = 0.5f;
    level->currentLevelState = LevelState::Flying;
    penguin->deathType = FlyingCharacterDeathType::Eaten;
    penguin->isSwallowed = true;
    PenguinState(FlyingCharacterState::Finish);
    EXPECT_EQ(level->CurrentLevelState(), LevelState::Finish);
    // Generation was switched on at the start of the test, so finding it off shows that ending the
    // run did it.
    EXPECT_FALSE(obstacles->IsGenerationObstaclesAvailable());
}

TEST_F(LevelTest, SettingTheSameStateTwiceRaisesOnce) {
    level->SetCurrentLevelState(LevelState::MainMenu);
    // The second call finds the state already set and must return without raising the event, so
    // listeners may treat each event as a real change.
    level->SetCurrentLevelState(LevelState::MainMenu);
    EXPECT_EQ(states, (std::vector<LevelState>{LevelState::MainMenu}));
}

TEST_F(LevelTest, DistanceEventIsTruncatedTowardZero) {
    // The negative values tell truncation from rounding down: -7.9 must show as -7, where rounding
    // down would give -8, and -0.5 must show as 0 and not -1.
    for (auto [value, shown] : {std::pair{123.9f, 123.0f}, std::pair{-0.5f, 0.0f}, std::pair{-7.9f, -7.0f}}) {
        level->SetDistance(value);
        EXPECT_EQ(distances.back(), shown) << value;
        EXPECT_EQ(level->Distance(), value);
    }
}

TEST_F(LevelTest, MovingBackLowersTheDistanceAndPauseStopsTheFrame) {
    level->currentLevelState = LevelState::Flying;
    FlyTo(-20.0f);
    // The distance follows the penguin's current place rather than the farthest point, so stepping
    // back from 20 to 15 lowers it.
    FlyTo(-15.0f);
    EXPECT_FLOAT_EQ(level->Distance(), 15.0f);
    shell->PauseGame(true, level);
    // The penguin really is moved to -100, but a paused level skips the update and keeps 15.
    FlyTo(-100.0f);
    EXPECT_FLOAT_EQ(level->Distance(), 15.0f);
}

TEST_F(LevelTest, ComboCountsAddsAndResets) {
    std::vector<int> combos;
    Level::OnCollisionWithObstacle() += [&](int combo, engine::Vector3) { combos.push_back(combo); };
    using R = CollisionReactionType;
    // Nothing still raises the event but leaves the count alone, which is why 2 appears twice in
    // the expected list. Reset raises it with zero.
    for (R reaction : {R::Add, R::Add, R::Nothing, R::Add, R::Reset}) {
        FlyingCharacter::OnCollide().Invoke(CollidableType::None, reaction);
    }
    EXPECT_EQ(combos, (std::vector<int>{1, 2, 2, 3, 0}));
}

// The stored form of the dead penguins: compact, members in order, round-trip numbers.
TEST_F(LevelTest, DeadPenguinStoredFormAndRounding) {
    // State and distance are set to just meet the conditions for storing: a finished run of at
    // least 1000.
    level->currentLevelState = LevelState::Finish;
    level->distance = 1000.0f;
    // Halves go to the even neighbour: -12.5 becomes -12 and -13.5 becomes -14. Rounding halves
    // away from zero would give -13 for the first.
    const float ends[] = {-12.5f, -13.5f, -1000.25f};
    for (float end : ends) {
        penguin->transform()->SetPosition({end, 0.0f, 0.0f});
        level->AddDeadFlyingCharacterToList();
    }
    EXPECT_EQ(CustomPrefs::GetString("dead_characters"), R"([{"xPosition":-12,"animationName":"","skinName":""},)"
                                                         R"({"xPosition":-14,"animationName":"","skinName":""},)"
                                                         R"({"xPosition":-1000,"animationName":"","skinName":""}])");
}

// One run's end and whether it should leave an entry. All three conditions have to hold together:
// long enough, finished and not eaten.
struct StoreCase {
    float distance;
    LevelState state;
    FlyingCharacterDeathType death;
    bool stored;
};

TEST_F(LevelTest, OnlyAFinishedLongRunThatWasNotEatenLeavesADeadPenguin) {
    using D = FlyingCharacterDeathType;
    // The first two rows sit on either side of the 1000 limit, which itself counts as long enough.
    // The last two rows are long enough, and each breaks one other condition.
    const StoreCase cases[] = {{999.9f, LevelState::Finish, D::Stick, false},
                               {1000.0f, LevelState::Finish, D::Stick, true},
                               {1000.0f, LevelState::Finish, D::Eaten, false},
                               {5000.0f, LevelState::Flying, D::None, false}};
    for (const StoreCase& c : cases) {
        CustomPrefs::DeleteKey("dead_characters");
        // A new level for each case, because deleting the key clears the store but not what an
        // already used level holds in memory.
        auto* fresh = engine::GameObject::Create("Level")->AddComponent<Level>();
        fresh->currentFlyingCharacter = penguin;
        fresh->currentLevelState = c.state;
        fresh->distance = c.distance;
        penguin->deathType = c.death;
        fresh->AddDeadFlyingCharacterToList();
        EXPECT_EQ(CustomPrefs::HasKey("dead_characters"), c.stored) << c.distance;
    }
}

TEST_F(LevelTest, StoreKeepsTheNewestPlacesUpToTheCap) {
    level->currentLevelState = LevelState::Finish;
    level->distance = 2000.0f;
    level->InitLevel();
    // Set again because the level was initialised in between, and an entry is accepted only in the
    // Finish state.
    level->currentLevelState = LevelState::Finish;
    // Six places from -100 to -600 go into a store that holds five. The oldest, -100, is dropped
    // from the front, so the list runs from -200 to -600.
    for (int i = 1; i <= 6; ++i) {
        penguin->transform()->SetPosition({-100.0f * static_cast<float>(i), 0.0f, 0.0f});
        level->AddDeadFlyingCharacterToList();
    }
    const auto& stored = level->DeadFlyingCharactersSettings();
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored.front().xPosition, -200.0f);
    EXPECT_EQ(stored.back().xPosition, -600.0f);
}

TEST_F(LevelTest, DamagedStoreReadsAsEmpty) {
    // The text breaks off in the middle of an object. Reading it must give an empty list rather
    // than an error or a half-filled entry.
    CustomPrefs::SetString("dead_characters", "[{\"xPosition\":");
    EXPECT_TRUE(level->DeadFlyingCharactersSettings().empty());
}

TEST_F(LevelTest, PlacesComeWithinReachAtExactlyTheReach) {
    CustomPrefs::SetString("dead_characters", R"([{"xPosition":-1100,"animationName":"a","skinName":""},)"
                                              R"({"xPosition":-1100.5,"animationName":"b","skinName":""}])");
    level->InitLevel();
    level->currentFlyingCharacter = penguin;
    level->currentLevelState = LevelState::Flying;
    // At distance 0 the reach of a thousand ends at 1000, short of both places, so both are still
    // waiting.
    FlyTo(0.0f);
    FlyTo(-100.0f);
    // At distance 100 the reach is exactly 1100. That takes the first place off the waiting list
    // and leaves the one half a unit farther.
    ASSERT_EQ(level->CurrentDeadCharacterSettings().size(), 1u);
    EXPECT_EQ(level->CurrentDeadCharacterSettings().front().animationName, "b");
}

TEST_F(LevelTest, HittingADeadPenguinRemovesExactlyOneEqualStoredEntry) {
    const std::string one = R"({"xPosition":-1500,"animationName":"dead_a","skinName":"skin"})";
    // Two identical entries, so removing by value without stopping at the first match would empty
    // the store.
    CustomPrefs::SetString("dead_characters", "[" + one + "," + one + "]");
    auto* dead = engine::GameObject::Create("Dead")->AddComponent<DeadCharacter>();
    level->deadFlyingCharacters.push_back(dead);
    // Entry and object share an index in their two lists, so a push to one needs a push to the
    // other. The entry has to equal the stored one in all three members to be found there.
    level->deadFlyingCharacterEntries.push_back(Dead{-1500.0f, "dead_a", "skin"});
    DeadCharacter::OnDeadFlyingCharacterRemoved().Invoke(dead);
    EXPECT_EQ(CustomPrefs::GetString("dead_characters"), "[" + one + "]");
    EXPECT_TRUE(level->deadFlyingCharacters.empty());
    // The hit penguin moves from the placed list to the removed list, so the level still knows the
    // object after its entry is gone.
    EXPECT_EQ(level->removedDeadFlyingCharacters, (std::vector<DeadCharacter*>{dead}));

    // A dead penguin that is not placed here removes nothing.
    auto* stranger = engine::GameObject::Create("Stranger")->AddComponent<DeadCharacter>();
    DeadCharacter::OnDeadFlyingCharacterRemoved().Invoke(stranger);
    EXPECT_EQ(CustomPrefs::GetString("dead_characters"), "[" + one + "]");
}

// One closed screen and its outcome. A rebuilt level shows itself in two ways, by a raised restart
// event and by having no current penguin.
struct CloseCase {
    GUIScreenType hidden;
    LevelState state;
    bool chestGot;
    bool rebuilt;
    bool deadPenguinStored;
};

// Closing the result screens: a finished run is rebuilt and leaves its dead
// penguin; an abandoned one stores nothing; a waiting chest holds the level.
TEST_F(LevelTest, ClosingTheResultScreens) {
    // A waiting chest blocks the rebuild when the leaderboard closes but not when the roulette
    // closes, since that is where the chest is spent. Rows with the menu or the WhackAMole state
    // check that other closings change nothing.
    const CloseCase cases[] = {{GUIScreenType::LeaderBoard, LevelState::Finish, false, true, true},
                               {GUIScreenType::LeaderBoard, LevelState::Flying, false, true, false},
                               {GUIScreenType::LeaderBoard, LevelState::Finish, true, false, false},
                               {GUIScreenType::LeaderBoard, LevelState::WhackAMole, false, false, false},
                               {GUIScreenType::Roulette, LevelState::Finish, true, true, true},
                               {GUIScreenType::Roulette, LevelState::Finish, false, true, true},
                               {GUIScreenType::Menu, LevelState::Finish, false, false, false}};
    for (const CloseCase& c : cases) {
        CustomPrefs::DeleteKey("dead_characters");
        // Every case needs its own penguin, because a rebuild leaves the level without one.
        auto* runPenguin = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        // Place and distance agree at 1500, well over the limit for storing. Whether an entry
        // appears then depends on the state and the screen alone.
        runPenguin->transform()->SetPosition({-1500.0f, 0.0f, 0.0f});
        level->currentFlyingCharacter = runPenguin;
        level->currentLevelState = c.state;
        level->distance = 1500.0f;
        statistics->SetIsGameChestGot(c.chestGot);
        auto* screen = engine::GameObject::Create("Screen")->AddComponent<GUIScreen>();
        screen->screenType = c.hidden;
        int restarts = 0;
        const engine::Action<> counter = [&] { ++restarts; };
        GameManager::OnGameRestart() += counter;
        GUIScreen::OnHide().Invoke(screen);
        // The handler refers to a counter local to this pass, so it must be gone before the pass
        // ends. Clear removes every listener of the event, not just this one.
        GameManager::OnGameRestart().Clear();
        const int expectedRestarts = c.rebuilt ? 1 : 0;
        EXPECT_EQ(restarts, expectedRestarts) << static_cast<int>(c.hidden) << " " << static_cast<int>(c.state);
        EXPECT_EQ(level->currentFlyingCharacter == nullptr, c.rebuilt);
        EXPECT_EQ(CustomPrefs::HasKey("dead_characters"), c.deadPenguinStored) << static_cast<int>(c.hidden);
        // Closing the roulette uses the chest up. If the flag stayed set, the next leaderboard
        // would hold the level again.
        if (c.rebuilt && c.chestGot) {
            EXPECT_FALSE(statistics->IsGameChestGot());
        }
    }
}

// One run and the flight time its finish event should carry. The time is compared as text, since
// event parameters are strings.
struct LevelTimeCase {
    const char* run;
    bool flies;
    int secondsInFlight;
    const char* time;
};

// The publisher's copy of each sent event, in order.
struct RecordingSink final : Modules::Analytics::PublisherEventLog::Sink {
    void QYSendEvent(const std::string& name, const Modules::Analytics::EventParameters& parameters) override {
        sent.emplace_back(name, parameters);
    }
    std::vector<std::pair<std::string, Modules::Analytics::EventParameters>> sent;
};

// A run that never flew reports no flight time at its finish, whatever an
// earlier run of the same level flew.
TEST_F(LevelTest, FinishReportsTheFlightTimeAndZeroWithoutAFlight) {
    const LevelTimeCase cases[] = {{"missed swing on a new level", false, 0, "0"},
                                   {"flight of 3 s", true, 3, "3"},
                                   {"missed swing after a rebuild", false, 0, "0"}};
    // Shared between the test and the event log, so the test can still read what was sent after
    // handing the sink over.
    auto sink = std::make_shared<RecordingSink>();
    Modules::Analytics::PublisherEventLog::SetSink(sink);
    Modules::General::Services::CreateServiceSingleton<Modules::Analytics::IAnalyticsManager,
                                                       Modules::Analytics::AnalyticsManager>(
        std::make_shared<Modules::Analytics::AnalyticsManager>());
    // Ties the clock to the frames run, so 180 frames read as exactly 3 seconds however fast the
    // test executes.
    SetClockFollowsFrames();
    for (const LevelTimeCase& c : cases) {
        // The three cases share one level on purpose: the last one would report 3 if the flight
        // time of the second survived this call.
        level->InitLevel();
        level->currentFlyingCharacter = penguin;
        level->StartLevel();
        if (c.flies) {
            PenguinState(FlyingCharacterState::Flying);
            engine->RunFrames(c.secondsInFlight * 60);
        } else {
            // A second and a half passes without a flight. A time measured from the start of the
            // level instead of from the take-off would not come out as zero.
            engine->RunFrames(90);
        }
        // Drops the events of the start and the flight, so the search below finds the finish event
        // of this case and not one from an earlier case.
        sink->sent.clear();
        PenguinState(FlyingCharacterState::Finish);
        const auto finish = std::find_if(sink->sent.begin(), sink->sent.end(),
                                         [](const auto& event) { return event.first == "level_finish"; });
        // An assertion rather than an expectation, because the lines below read through the
        // iterator.
        ASSERT_NE(finish, sink->sent.end()) << c.run;
        const auto time = std::find_if(finish->second.begin(), finish->second.end(),
                                       [](const auto& pair) { return pair.first == "time"; });
        ASSERT_NE(time, finish->second.end());
        EXPECT_EQ(time->second, std::optional<std::string>(c.time)) << c.run;
        // Takes the penguin out of Finish before the next case starts its run with the same
        // object.
        PenguinState(FlyingCharacterState::BeforeJumpDown);
    }
}

}  // namespace
