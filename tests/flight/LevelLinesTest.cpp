/*
 * Checks the markers along the course: the flag and line at the stored best, the lines of the
 * leagues ahead, and the dead penguins left by earlier runs. A test sets up its leagues, builds a
 * run over a stored best and then moves the penguin by hand, one level update per step. The
 * fixture records each reached league with the number of the frame it happened in, so tests can
 * check the order as well as the distance. Leagues must exist before the run is started, because
 * the level is built against them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SourcePaths.h"
#include "flight/BeatingCharacter.h"
#include "flight/CameraController.h"
#include "flight/DeadCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "platform/camera/Camera2D.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/AssetReference.h"
#include "progression/ContentManager.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeAutomaticInfo.h"
#include "progression/UpgradeManager.h"
#include "support/EngineTest.h"
#include "world/BestScoreFlag.h"
#include "world/BestScoreLine.h"
#include "world/IceHoleObstacle.h"
#include "world/LeagueLine.h"
#include "world/ParticleSystemManager.h"

namespace {

League MakeLeague(const char* key, int index, float reach) {
    League league;
    league.leagueKey = key;
    league.leagueIndex = index;
    league.distanceForReach = reach;
    return league;
}

// A level with stand-in characters over the marker fixtures, the leagues of
// the test and the effects the lines use. No camera: the course stands still.
class LevelLinesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the level and the effects are given their template names and asset ids, which
        // resolve against the fixtures under this path.
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/flight/data/markers");
        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        effects = engine::GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
        for (const char* guid : {"idle", "reflection", "end"})
            effects->systemHandlersAssetsLink.emplace_back(engine::AssetReference{guid});
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        // The manager is told about this level by hand, since the tests do not let it build one.
        levels->currentLevel = level;
        level->bestScoreFlagTemplate = "Markers/Flag";
        level->bestScoreLineTemplate = "Markers/BestLine";
        level->leagueLineTemplate = "Markers/LeagueLine";
        level->currentFlyingCharacter = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        level->currentBeatingCharacter = engine::GameObject::Create("Bear")->AddComponent<BeatingCharacter>();
        Level::OnBestScoreLineReached() += [this] { ++bestReached; };
        // The index has already moved past the reached line when the event is raised, so the line
        // in question sits one place before it. After the first line is reached the index is 1 and
        // the handler reads entry 0.
        Level::OnLeagueLineReached() += [this] {
            reached.push_back(level->leagueLines[static_cast<std::size_t>(level->currentLeagueLineIndex - 1)]
                                  ->LineDistanceForReach());
            reachedFrames.push_back(frame);
        };
    }

    // Fills the league list while the object is inactive, so that the manager wakes with the full
    // list. An empty list is valid and gives a run without league lines.
    void MakeLeagues(std::vector<League> list) {
        engine::GameObject* go = engine::GameObject::Create("Leagues");
        go->SetActive(false);
        leagues = go->AddComponent<LeagueManager>();
        leagues->leagues = std::move(list);
        go->SetActive(true);
    }

    // The run is built over the stored best and takes off.
    void StartRun(float best) {
        // The best is stored first, because InitLevel places the flag and line from it. The state
        // is forced to Flying last, which skips the jump and the kick; set earlier, it could be
        // lost in the rebuild.
        statistics->SetMaxDistance(best);
        GameManager::OnGamePreLoad().Invoke();
        level->InitLevel();
        level->currentLevelState = LevelState::Flying;
    }

    // A flight frame ending at the run distance.
    void FlyTo(float runDistance) {
        // Counted before the update, so an event raised by the first flight frame is recorded as
        // frame 1.
        ++frame;
        // The course runs toward negative x, so a run distance of 400 puts the penguin at x -400.
        level->currentFlyingCharacter->transform()->SetPosition({-runDistance, 0.0f, 0.0f});
        level->UpdateLevel(1.0f / 60.0f);
    }

    // Lists the reach distances in the order the lines were placed. Lines already passed are still
    // included, as the list keeps them until the level is rebuilt.
    std::vector<float> Placed() const {
        std::vector<float> out;
        for (const auto& line : level->leagueLines) out.push_back(line->LineDistanceForReach());
        return out;
    }

    StatisticsManager* statistics = nullptr;
    ParticleSystemManager* effects = nullptr;
    LeagueManager* leagues = nullptr;
    Level* level = nullptr;
    int bestReached = 0;
    int frame = 0;
    std::vector<float> reached;
    std::vector<int> reachedFrames;
};

TEST_F(LevelLinesTest, ALeagueGetsItsLineAThousandAheadAndOnlyAboveTheBest) {
    MakeLeagues(
        {MakeLeague("a", 0, 300), MakeLeague("b", 1, 500), MakeLeague("c", 2, 1400), MakeLeague("d", 3, 1400.5f)});
    // With a best of 500 the leagues at 300 and 500 are ruled out, the second because equal does
    // not count as above.
    StartRun(500);
    FlyTo(399);
    EXPECT_TRUE(Placed().empty());
    // Exactly at the edge: 400 plus the thousand ahead is 1400, which places the third league. The
    // fourth, at 1400.5, needs half a unit more, and the next frame supplies it.
    FlyTo(400);
    EXPECT_EQ(Placed(), std::vector<float>{1400});
    FlyTo(400.5f);
    EXPECT_EQ(Placed(), (std::vector<float>{1400, 1400.5f}));
    FlyTo(2000);
    // One league is announced per frame, so the two lines passed together need extra frames. The
    // last one shows that nothing further is announced or placed.
    FlyTo(2001);
    FlyTo(2002);
    // The leagues at and below the best never get a line.
    EXPECT_EQ(Placed(), (std::vector<float>{1400, 1400.5f}));
    EXPECT_EQ(reached, (std::vector<float>{1400, 1400.5f}));
}

TEST_F(LevelLinesTest, LinesEnteringTogetherAreReachedLowestFirstOnePerFrame) {
    MakeLeagues({MakeLeague("a", 0, 1500), MakeLeague("b", 1, 1600), MakeLeague("c", 2, 9000)});
    StartRun(100);
    // The view ahead ends at 1700, which takes in 1500 and 1600 in one frame and leaves 9000 out.
    FlyTo(700);
    EXPECT_EQ(Placed(), (std::vector<float>{1500, 1600}));
    // Both lines are behind the penguin from this frame on. Frame 2 announces 1500, frame 3
    // announces 1600, and the fourth frame has nothing left to announce.
    FlyTo(1700);
    FlyTo(1701);
    FlyTo(1702);
    EXPECT_EQ(reached, (std::vector<float>{1500, 1600}));
    EXPECT_EQ(reachedFrames, (std::vector<int>{2, 3}));
    // The best of 100 was already passed in the first frame, by the jump straight to 700.
    EXPECT_EQ(bestReached, 1);
}

TEST_F(LevelLinesTest, NoLinesOnceTheHighestLeagueIsReached) {
    MakeLeagues({MakeLeague("a", 0, 1500), MakeLeague("top", 1, 2000)});
    // Marked before the run is built. Both leagues lie within a thousand of the 1900 flown below,
    // so without this mark they would have received lines.
    statistics->SetIsLeagueReach("top", true);
    StartRun(100);
    FlyTo(1900);
    EXPECT_TRUE(Placed().empty());
}

TEST_F(LevelLinesTest, TheBestIsAnnouncedOncePerRunAndNeverWithoutABest) {
    MakeLeagues({});
    // A best of zero means there is nothing to mark, so neither marker is created and no distance
    // can announce it.
    StartRun(0);
    EXPECT_EQ(level->bestScoreFlag.get(), nullptr);
    EXPECT_EQ(level->bestScoreLine.get(), nullptr);
    FlyTo(50);
    EXPECT_EQ(bestReached, 0);

    // Starts a second run on the same level, now with a best. The counter is still zero from the
    // first run, so the final count belongs to this one.
    StartRun(300);
    ASSERT_NE(level->bestScoreFlag.get(), nullptr);
    ASSERT_NE(level->bestScoreLine.get(), nullptr);
    EXPECT_EQ(level->bestScoreLine->CachedTransform()->position().x, -300.0f);
    FlyTo(299);
    EXPECT_EQ(bestReached, 0);
    // Reaching the best exactly counts as passing it. The later frames, including the step back
    // from 400 to 350, must not announce it again.
    FlyTo(300);
    FlyTo(400);
    FlyTo(350);
    FlyTo(500);
    EXPECT_EQ(bestReached, 1);
    // Passing the line also switches its idle glow off.
    EXPECT_FALSE(level->bestScoreLine->lineIdleEffectHandler->gameObject()->activeSelf());
}

TEST_F(LevelLinesTest, PassingTheBestWithoutALineTemplateStillAnnouncesIt) {
    MakeLeagues({});
    // Without a template the flag is still placed and an error is logged. The announcement must
    // then depend on the distance flown, as there is no line object to pass.
    level->bestScoreLineTemplate.clear();
    StartRun(300);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "no best-score line template"));
    EXPECT_NE(level->bestScoreFlag.get(), nullptr);
    FlyTo(301);
    EXPECT_EQ(bestReached, 1);
}

TEST_F(LevelLinesTest, AVelocityLevelUpReplacesTheBestMarkersOnlyWhenTheMultiplierChanges) {
    engine::GameObject* go = engine::GameObject::Create("Upgrades");
    // Inactive until the upgrade template is in the list, so that the manager wakes with the
    // velocity upgrade known.
    go->SetActive(false);
    auto* upgrades = go->AddComponent<UpgradeManager>();
    upgrades->upgradeInfos.emplace_back("Upgrades/VelocityIncreasing");
    go->SetActive(true);
    MakeLeagues({});
    std::vector<float> multipliers;
    Level::OnScoreMultiplierUpdate() += [&](float m) { multipliers.push_back(m); };
    StartRun(600);
    const float before = level->currentScoreMultiplier;
    // Keeps a reference to the first line, to tell later whether it was kept, replaced or
    // destroyed.
    const engine::Ref<BestScoreLine> line = level->bestScoreLine;

    // The upgrade's numbers have not changed yet, so the multiplier comes out the same. No event
    // may be raised and the line must stay the same object.
    UpgradeManager::OnUpgradeLeveledUp().Invoke(UpgradeType::VelocityIncreasing);
    EXPECT_TRUE(multipliers.empty());
    EXPECT_EQ(level->bestScoreLine.get(), line);

    auto* velocity = static_cast<UpgradeVelocityIncreasing*>(upgrades->GetUpgradeInfo(UpgradeType::VelocityIncreasing));
    // The next level's multiplier, whatever the level's share of the table.
    velocity->startVelocityIncreasing.distanceMultiplier = 2.0f;
    velocity->finishVelocityIncreasing.distanceMultiplier = 2.0f;
    // Both ends of the table have just been overwritten, and the info has to work out its values
    // again before a level-up can pick them up.
    velocity->ForceRecalculation();
    // The multiplier would already differ now, but a level-up of another upgrade must not make the
    // level look at it. The velocity level-up that follows does.
    UpgradeManager::OnUpgradeLeveledUp().Invoke(UpgradeType::BeatForce);
    EXPECT_TRUE(multipliers.empty());
    UpgradeManager::OnUpgradeLeveledUp().Invoke(UpgradeType::VelocityIncreasing);
    ASSERT_EQ(multipliers.size(), 1u);
    EXPECT_NE(multipliers[0], before);
    ASSERT_NE(level->bestScoreLine.get(), nullptr);
    EXPECT_NE(level->bestScoreLine.get(), line);
    // The marker stands at the best divided by the multiplier. With a multiplier of 2, for
    // example, a best of 600 would stand at x -300.
    EXPECT_FLOAT_EQ(level->bestScoreLine->CachedTransform()->position().x, -600.0f / multipliers[0]);
    // Destruction takes effect with the frame, so the old line's reference can be checked for null
    // after this and not before.
    engine->RunFrames(1);
    EXPECT_EQ(line.get(), nullptr);
}

TEST_F(LevelLinesTest, AnIceHoleReflectsTheLinesOverItsSpanEdgesIncluded) {
    MakeLeagues({MakeLeague("a", 0, 1000)});
    StartRun(400);
    // A thousand ahead of 100 is 1100, which brings in the league at 1000 and gives both kinds of
    // line to test.
    FlyTo(100);
    ASSERT_EQ(level->leagueLines.size(), 1u);
    LeagueLine* league = level->leagueLines[0].get();
    BestScoreLine* best = level->bestScoreLine.get();
    // One ice hole span against one line. The spans are built from the line's actual position, so
    // an edge case matches it exactly, and the outside cases miss it by half a unit.
    struct Case {
        const char* name;
        engine::Transform* line;
        float left, right;
        bool reflects;
    };
    const float bx = best->CachedTransform()->position().x;
    const float lx = league->CachedTransform()->position().x;
    const Case cases[] = {{"best, left edge", best->transform(), bx, bx + 50, true},
                          {"best, right edge", best->transform(), bx - 50, bx, true},
                          {"best, outside", best->transform(), bx + 0.5f, bx + 50, false},
                          {"league, left edge", league->transform(), lx, lx + 50, true},
                          {"league, right edge", league->transform(), lx - 50, lx, true},
                          {"league, outside", league->transform(), lx - 50, lx - 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystemHandler* reflection = c.line == best->transform() ? best->lineIdleReflectionEffectHandler.get()
                                                                        : league->lineIdleReflectionEffectHandler.get();
        // Switched off before each event, as an earlier case may have left it glowing and would
        // hide a missing reaction.
        reflection->gameObject()->SetActive(false);
        // The event takes the right edge first and the left edge second, the reverse of the order
        // in the case table.
        IceHoleObstacle::OnIceHoleEntered().Invoke({c.right, 0, 0}, {c.left, 0, 0});
        EXPECT_EQ(reflection->gameObject()->activeSelf(), c.reflects);
    }
}

// Under a following camera, on layers that stand still as the game's decals do.
TEST_F(LevelLinesTest, AMidRunLeagueLineAndAStoredDeadPenguinStandAtTheirDistances) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    engine::GameObject* lens = engine::GameObject::Create("Lens");
    // The camera sits on a child at a fixed depth, so the controller can move the parent along the
    // course without disturbing that depth.
    lens->transform()->SetParent(cameraObject->transform());
    lens->transform()->SetLocalPosition({0.0f, 0.0f, CameraController::CAMERA_Z_POSITION});
    auto* lensCamera = lens->AddComponent<engine::Camera2D>();
    // Inactive while the controller is added and given its camera, so that it wakes fully wired.
    cameraObject->SetActive(false);
    cameraObject->AddComponent<CameraController>()->mainCamera = lensCamera;
    cameraObject->SetActive(true);
    auto* content = engine::GameObject::Create("Content")->AddComponent<ContentManager>();
    content->deadFlyingCharacter = engine::TemplateRef("Markers/DeadPenguin");
    content->InitializeTemplates();
    // Written before the run is built, as the level reads the stored places when it starts.
    CustomPrefs::SetString("dead_characters", R"([{"xPosition":-2500,"animationName":"","skinName":""}])");
    MakeLeagues({MakeLeague("a", 0, 1800)});
    float penguinAtReach = 0.0f;
    // Takes the penguin's position inside the event itself, since by the end of the loop it has
    // flown on to 3000.
    Level::OnLeagueLineReached() += [&] { penguinAtReach = level->currentFlyingCharacter->transform()->position().x; };

    StartRun(100);
    constexpr float step = 25.0f;
    // Small steps let the course move as in play: 120 frames of 25 units. The league line comes
    // into range at 800 and the penguin passes it at about 1800.
    for (float d = step; d <= 3000.0f; d += step) FlyTo(d);
    ASSERT_EQ(level->leagueLines.size(), 1u);
    ASSERT_EQ(reached, std::vector<float>{1800});
    const float line = level->leagueLines[0]->transform()->position().x;
    // Distances are looked at once per frame, so placing and reaching can each be late by up to
    // one step. That is where the tolerance comes from.
    EXPECT_NEAR(line, -1800.0f, step);
    EXPECT_NEAR(penguinAtReach, line, step);
    ASSERT_EQ(level->deadFlyingCharacters.size(), 1u);
    EXPECT_NEAR(level->deadFlyingCharacters[0]->transform()->position().x, -2500.0f, 0.5f);
}

TEST_F(LevelLinesTest, TheRebuildReturnsEveryGlowToItsPool) {
    MakeLeagues({MakeLeague("a", 0, 1000), MakeLeague("b", 1, 1200)});
    StartRun(400);
    // At 500 the view reaches 1500, so both leagues have lines. Together with the best line, three
    // copies of each glow are now in use.
    FlyTo(500);
    ASSERT_EQ(level->leagueLines.size(), 2u);
    level->RestartLevel();
    // Lets the teardown of the old markers finish before the pools are counted. All three copies
    // come back and the new best line takes one, which leaves the two expected below.
    engine->RunFrames(1);
    EXPECT_TRUE(level->leagueLines.empty());
    // The rebuilt run placed a new flag and line, taking one copy of each back out.
    EXPECT_EQ(effects->PoolOf("FxBoundIdle")->GetObjectsCount(), 2);
    EXPECT_EQ(effects->PoolOf("FxBoundIdleReflection")->GetObjectsCount(), 2);
}

}  // namespace
