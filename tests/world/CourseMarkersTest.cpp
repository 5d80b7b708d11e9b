/*
 * Drives the flag and lines that mark distances on the course, and the board that drops below the
 * level, through their public calls and checks what they leave behind. The fixtures build on one
 * another: the first makes the shell and a filled effect manager, the next adds a level and
 * recorders for the landing events, and the last switches to the game's own assets. Markers are
 * made from templates, given Init, and then moved or crossed by direct calls. Timed checks wait on
 * the scaled clock, which a crossing itself slows down.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SourcePaths.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/assets/AssetLink.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/resources/AssetReference.h"
#include "platform/resources/Template.h"
#include "platform/sprites/Sprite.h"
#include "support/EngineTest.h"
#include "world/BestScoreFlag.h"
#include "world/BestScoreLine.h"
#include "world/Board.h"
#include "world/LeagueLine.h"
#include "world/ParticleSystemManager.h"

namespace {

// Makes the shell and the effect manager afresh for each test, so a marker finds its glow effects
// already set up.
class CourseMarkersTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/flight/data/markers");
        shell = engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        effects = engine::GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
        // The links go in before the pre-load event is raised, so the manager has its full list
        // when that event reaches it. A test that needs another effect has to add its link here,
        // ahead of the Invoke.
        for (const char* guid : {"idle", "reflection", "end"})
            effects->systemHandlersAssetsLink.emplace_back(engine::AssetReference{guid});
        GameManager::OnGamePreLoad().Invoke();
    }

    // Gives null both when the template cannot be made and when the object has no T on it. Tests
    // that use the result without an ASSERT rely on the template being right.
    template <class T>
    T* Make(const char* templateName, engine::Vector3 at) {
        engine::GameObject* made =
            engine::Instantiate(std::string_view(templateName), at, engine::Quaternion::identity());
        return made ? made->GetComponent<T>() : nullptr;
    }

    // Frames of the fixed step until the scaled clock has moved on by `seconds`.
    void RunScaledSeconds(float seconds) {
        // The target is in scaled time: at a time scale of 0.25 the same wait takes four times as
        // many frames as at 1. The clock moves in whole steps, so the wait can overshoot by up to
        // one step. The limit of 10000 frames ends the loop if the clock stands still, and the
        // method then returns without reporting it.
        const float until = engine::Time::time() + seconds;
        for (int i = 0; i < 10000 && engine::Time::time() < until; ++i) engine->RunFrames(1);
    }

    // Both are plain pointers to components on game objects; the fixture does not delete them.
    GameManager* shell = nullptr;
    ParticleSystemManager* effects = nullptr;
};

// Init moves a marker by the part of the offset that the layer does not follow: 10 + -4000 * (1 -
// 0.25) = -2990, with y left at 5. An update then adds the camera's movement times the layer's
// factor: x is -2990 + -100 * 0.25 = -3015 and y is 5 + 40 * 0.5 = 25. The three marker types must
// agree on this, or they would drift apart on the same layer.
TEST_F(CourseMarkersTest, MarkersOnAParallaxLayerMoveByTheirShareOfThePlacementAndOfTheCamera) {
    auto* flag = Make<BestScoreFlag>("Markers/Flag", {10, 5, 0});
    auto* line = Make<BestScoreLine>("Markers/BestLine", {10, 5, 0});
    auto* league = Make<LeagueLine>("Markers/LeagueLine", {10, 5, 0});
    ASSERT_TRUE(flag && line && league);
    flag->Init({0.25f, 0.5f}, -4000.0f);
    line->Init({0.25f, 0.5f}, -4000.0f);
    league->Init({0.25f, 0.5f}, -4000.0f, 2500.0f);
    for (engine::Transform* t : {flag->transform(), line->transform(), league->transform()}) {
        EXPECT_EQ(t->position(), engine::Vector3(-2990, 5, 0));
    }
    EXPECT_EQ(league->LineDistanceForReach(), 2500.0f);
    flag->UpdateFlag({-100, 40});
    line->UpdateLine({-100, 40});
    league->UpdateLine({-100, 40});
    for (engine::Transform* t : {flag->transform(), line->transform(), league->transform()}) {
        EXPECT_EQ(t->position(), engine::Vector3(-3015, 25, 0));
    }
}

// Init creates both effects but shows only the idle glow; the reflection stays inactive until it
// is started. Crossing the line switches both objects off.
TEST_F(CourseMarkersTest, ALineGlowsUntilCrossedAndReflectsOnlyWhatItHas) {
    auto* line = Make<LeagueLine>("Markers/LeagueLine", {});
    line->Init({}, 0.0f, 100.0f);
    ParticleSystemHandler* idle = line->lineIdleEffectHandler.get();
    ParticleSystemHandler* reflection = line->lineIdleReflectionEffectHandler.get();
    ASSERT_TRUE(idle && reflection);
    EXPECT_EQ(idle->transform()->parent(), line->transform());
    EXPECT_TRUE(idle->IsPlaying());
    EXPECT_FALSE(reflection->gameObject()->activeSelf());

    line->StartReflectionEffect();
    EXPECT_TRUE(reflection->gameObject()->activeSelf());
    EXPECT_TRUE(reflection->IsPlaying());

    line->StopLineReachEffect();
    EXPECT_FALSE(idle->gameObject()->activeSelf());
    EXPECT_FALSE(reflection->gameObject()->activeSelf());

    // A line made without its effects (no effect manager) ignores the reflection.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<BestScoreLine>();
    // There is nothing to expect here: the two calls pass by returning, although Init was not
    // called and both handlers are unset.
    bare->StartReflectionEffect();
    bare->StopLineReachEffect();
}

// The effects must be handed back before the line is destroyed. The glow hangs below the line's
// transform, so it would otherwise go down with it and the pool would count it as lost. The frame
// after Destroy gives the removal time to happen before the pools are counted.
TEST_F(CourseMarkersTest, ReturnedGlowGoesBackToItsPool) {
    auto* line = Make<BestScoreLine>("Markers/BestLine", {});
    line->Init({}, 0.0f);
    line->StopLineReachEffect();
    line->ReturnEffects();
    EXPECT_EQ(line->lineIdleEffectHandler.get(), nullptr);
    engine::Object::Destroy(line->gameObject());
    engine->RunFrames(1);
    for (const char* name : {"FxBoundIdle", "FxBoundIdleReflection"}) {
        EXPECT_EQ(effects->PoolOf(name)->GetObjectsCount(), 1) << name;
        EXPECT_EQ(effects->PoolOf(name)->LostCount(), 0) << name;
    }
}

TEST_F(CourseMarkersTest, ACrossingSlowsDownFromTheCurrentScaleAndReturnsToOneAfterItsScaledDuration) {
    shell->StartApplication();  // the shell's frame work runs the ramps
    engine->RunFrames(2);
    auto* line = Make<BestScoreLine>("Markers/BestLine", {});  // 0.25 for 0.5 s
    line->Init({}, 0.0f);
    // Starting from 0.5 and not 1 shows where the ramp begins. One frame after the crossing the
    // scale must be below 0.5, so it has moved, and above 0.25, so it has not jumped to the
    // target.
    shell->ChangeTimeScale(0.5f);
    line->StopLineReachEffect();
    engine->RunFrames(1);
    EXPECT_LT(engine::Time::timeScale(), 0.5f);
    EXPECT_GT(engine::Time::timeScale(), 0.25f);
    // This stops just short of the 0.5 scaled seconds, with the slow scale still held. The next
    // 0.1 takes the total to about 0.55, past the end, so the scale is already climbing back.
    RunScaledSeconds(0.45f);
    EXPECT_NEAR(engine::Time::timeScale(), 0.25f, 1e-4);
    RunScaledSeconds(0.1f);
    EXPECT_GT(engine::Time::timeScale(), 0.25f);
    engine->RunFrames(60);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A scale of zero would stop the scaled clock that the crossing's duration is measured on. The
// template's value is reported while loading, and the crossing then leaves the time scale at 1.
TEST_F(CourseMarkersTest, ACrossingScaleOfZeroIsRefusedAtLoadAndCrossesWithoutSlowMotion) {
    shell->StartApplication();
    engine->RunFrames(2);
    auto* line = Make<LeagueLine>("Markers/StillLine", {});
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "LeagueLine leagueCrossingTimeScale is not above 0"));
    line->Init({}, 0.0f, 100.0f);
    line->StopLineReachEffect();
    engine->RunFrames(30);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A board landing under the level: the span it covers and what the landing plays.
class BoardTest : public CourseMarkersTest {
protected:
    void SetUp() override {
        CourseMarkersTest::SetUp();
        // The path changes after the base has pre-loaded the effects from the marker data, so the
        // pools keep those while later loads come from the board's data.
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/world/data");
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        levels->currentLevel = level;
        Level::OnBoardEndFalling() += [this](float left, float right) { spans.emplace_back(left, right); };
        Board::OnBoardAppearAnimationEvent() += [this] { ++landings; };
        Board::OnBoardAppeared() += [this](Board*) { ++appeared; };
    }

    // The object stays inactive until its fields are set, so the board does not wake with half of
    // them missing. The skeleton is initialized before its state is used, and the appear animation
    // is started by hand on track 0 without looping.
    Board* MakeBoard(bool withView) {
        engine::GameObject* go = engine::GameObject::Create("Board");
        go->SetActive(false);
        go->transform()->SetPosition({1000, 0, 0});
        auto* content = engine::GameObject::Create("Content");
        content->transform()->SetParent(go->transform(), false);
        sprite = content->AddComponent<engine::Sprite>();
        auto* skeleton = go->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonName = "board";
        auto* board = go->AddComponent<Board>();
        board->boardAnimation = skeleton;
        board->contentTransform = content->transform();
        board->appearEventName = "landed";
        board->isAppearEventNeeded = true;
        board->leftBorderOffset = 200;
        board->rightBorderOffset = 300;
        // This is the one difference between the boards of the two landing tests: without a
        // scrollView the board still lands but does not raise OnBoardAppeared.
        if (withView) board->scrollView = content->AddComponent<engine::Sprite>();
        go->SetActive(true);
        skeleton->Initialize();
        skeleton->state()->SetAnimation(0, "appear", false);
        return board;
    }

    Level* level = nullptr;
    engine::Sprite* sprite = nullptr;
    std::vector<std::pair<float, float>> spans;
    int landings = 0;
    int appeared = 0;
};

// The waits add up to 0.15, 0.25 and 0.6 scaled seconds, which fixes the order: content visible,
// then the landing with its span, then the appearance. The span is the board's x less the left
// offset and plus the right one: 1000 - 200 = 800 and 1000 + 300 = 1300.
TEST_F(BoardTest, TheLandingReportsTheBoardsSpanAndTheContentShowsAfterAMoment) {
    MakeBoard(true);
    EXPECT_FALSE(sprite->enabled());
    RunScaledSeconds(0.15f);
    EXPECT_TRUE(sprite->enabled());
    EXPECT_TRUE(spans.empty());
    RunScaledSeconds(0.1f);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0], std::make_pair(800.0f, 1300.0f));
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(appeared, 0);
    RunScaledSeconds(0.35f);
    EXPECT_EQ(appeared, 1);
}

// One second is well past the 0.6 by which the board with a view has announced itself, so a count
// of 0 is not just an early look.
TEST_F(BoardTest, ABoardWithoutALeaderboardViewLandsButNeverAnnouncesItsAppearance) {
    MakeBoard(false);
    RunScaledSeconds(1.0f);
    EXPECT_EQ(spans.size(), 1u);
    EXPECT_EQ(appeared, 0);
}

}  // namespace

namespace {

// The game's own marker templates.
class GameMarkersTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::Application::SetDataPath(GAME_SOURCE_DIR "/assets");
    }
};

// The offsets are read from the template, so the data can change without touching the test. The
// test starts no animation here; the board has to land by itself within a second. A crossing scale
// must lie strictly between 0 and 1, to slow the flight without stopping it.
TEST_F(GameMarkersTest, TheGamesBoardLandsOverItsSpanAndItsLinesSlowTheCrossingDown) {
    auto* board = Make<Board>("World/Board", {1000, 0, 0});
    ASSERT_NE(board, nullptr);
    RunScaledSeconds(1.0f);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0], std::make_pair(1000 - board->leftBorderOffset, 1000 + board->rightBorderOffset));
    EXPECT_EQ(landings, 1);

    auto* best = Make<BestScoreLine>("World/BestScoreLine", {});
    auto* league = Make<LeagueLine>("World/LeagueLine", {});
    ASSERT_TRUE(best && league);
    EXPECT_GT(best->highScoreCrossingTimeScale, 0.0f);
    EXPECT_LT(best->highScoreCrossingTimeScale, 1.0f);
    EXPECT_GT(league->leagueCrossingTimeScale, 0.0f);
    EXPECT_LT(league->leagueCrossingTimeScale, 1.0f);
    EXPECT_NE(Make<BestScoreFlag>("World/BestScoreFlag", {}), nullptr);
}

}  // namespace
