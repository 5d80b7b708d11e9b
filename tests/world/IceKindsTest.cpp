// The killer whales, the ice hole with its piranhas, the ice hill and the ice
// archer, made from the game's templates and met by the penguin's own cast.
// Each case sets the figures it is about on the object, so tuning the
// templates never moves a case.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/AudioManager.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "framework/pool/ObjectPoolHelper.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/Template.h"
#include "progression/BitInfo.h"
#include "progression/BitManager.h"
#include "progression/BitNotificationController.h"
#include "progression/ContentManager.h"
#include "progression/MissionGenerator.h"
#include "progression/MissionQuantitative.h"
#include "progression/MissionsManager.h"
#include "progression/StatisticsManager.h"
#include "tests/flight/FlightTestSupport.h"
#include "world/IceArcherObstacle.h"
#include "world/IceHillObstacle.h"
#include "world/IceHoleObstacle.h"
#include "world/KillerWhaleJumpingObstacle.h"
#include "world/KillerWhaleSwimmingObstacle.h"
#include "world/ParticleSystemManager.h"
#include "world/Piranha.h"

using namespace engine;
using S = FlyingCharacterState;
using D = FlyingCharacterDeathType;

namespace {

// One step of 1/60 s. Tolerances and waits are written in these steps, so 4 * kFrame is about
// 0.067 s and 240 frames are 4 s.
constexpr float kFrame = 1.0f / 60.0f;

// Shared stage for the cases: managers, a level holding the penguin, and listeners that note when
// the hole's events come. A case either flies the penguin into an obstacle and steps it, so that
// the contact arises by itself, or hands a CustomCollision2D straight to CollidePreBegin or
// CollidePostBegin. The second way tests the response without depending on where the bodies stand.
class IceKindsTest : public flighttest::FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        Application::SetDataPath(GAME_SOURCE_DIR "/assets");
        // Equal to the minMatchesForDailyMissions that ForFoodFishes sets, so the match count does
        // not hold the mission back.
        GameObject::Create("Statistics")->AddComponent<StatisticsManager>()->SetMatchesCount(3);
        effects = Instantiate<ParticleSystemManager>("World/ParticleSystemManager");
        // Raised after the effects manager exists, so that a handler it registers on creation is
        // there to be called.
        GameManager::OnGamePreLoad().Invoke();
        auto* levels = GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = GameObject::Create("Level")->AddComponent<Level>();
        // The level must know the penguin and the levels manager must know the level before a case
        // places its first obstacle.
        level->currentFlyingCharacter = penguin;
        levels->currentLevel = level;
        // The time is stored instead of a bare count, so one list answers both how often the event
        // came and when.
        IceHoleObstacle::OnFlyingCharacterReached() += Action<>([this] { reachedAt.push_back(Time::time()); });
        IceHoleObstacle::OnFlyingCharacterKilled() += Action<>([this] { killedAt.push_back(Time::time()); });
        IceHoleObstacle::OnIceHoleEntered() += Action<Vector3, Vector3>([this](Vector3 r, Vector3 l) {
            entered.push_back({r.x, l.x});
        });
    }

    template <class T>
    T* Place(const char* name, Vector3 at = {}) {
        // A failed instantiation skips Init and returns null, which lets the caller's own
        // assertion name the kind that did not load.
        T* obstacle = Instantiate<T>(std::string("Course/") + name);
        if (obstacle) obstacle->Init(at, 1.0e6f);
        return obstacle;
    }

    // One ForFoodFishes mission in progress with a goal of `goal`.
    MissionBase* ForFoodFishes(float goal) {
        // Both prefs are written before the manager is created, so they are in place whenever it
        // reads them.
        CustomPrefs::SetInt("mission_progress_state_ForFoodFishes", 2);
        CustomPrefs::SetString("active_missions_list", "[19]");
        GameObject* go = GameObject::Create("Missions");
        // The object stays inactive while its components are added and filled in. Switching it on
        // before the mission is in allMissions would start the manager on a half-built list.
        go->SetActive(false);
        auto* manager = go->AddComponent<MissionsManager>();
        manager->missionGenerator = go->AddComponent<MissionGenerator>();
        manager->minMatchesForDailyMissions = 3;
        auto* mission = go->AddComponent<MissionQuantitative>();
        mission->missionType = MissionType::ForFoodFishes;
        mission->neededValueType = MissionValueType::FixedValue;
        mission->neededFixedValue = goal;
        manager->allMissions.emplace_back(mission);
        go->SetActive(true);
        // Relies on the prefs above having put a mission into the current list, because front()
        // has no meaning on an empty one.
        return manager->CurrentMissions().front().get();
    }

    // Engine frames (scheduler, effects) with the obstacles and the penguin
    // stepped as the course steps them.
    void Frames(int count, std::initializer_list<ObstacleGeneral*> obstacles) {
        for (int i = 0; i < count; ++i) {
            engine->RunFrames(1);
            // Read once per frame, after the engine frame and before the penguin moves, so all the
            // obstacles in the list see the same position. The penguin then moves against
            // obstacles that have already been updated.
            const Vector3 p = penguin->transform()->position();
            for (ObstacleGeneral* o : obstacles) {
                if (o) o->UpdateObstacle(kFrame, 0, {p.x, p.y}, -1.0e6f, penguin->FlyingVelocity());
            }
            // A swallowed penguin is switched off. Stepping it anyway would move a penguin that is
            // no longer in the flight.
            if (penguin->gameObject()->activeSelf()) penguin->UpdateFlyingCharacter(kFrame);
        }
    }

    // The penguin dives from the right into a hole at the origin.
    void DiveInto(IceHoleObstacle* hole, float vx) {
        // At 800 down, 0.1 s covers the 80 units of height, so the contact falls inside this
        // single step and the caller can check the swim at once. No engine frame runs here, so
        // scheduled events cannot come before the caller starts counting.
        Fly({300, 80, 0}, {vx, -800});
        penguin->UpdateFlyingCharacter(0.1f);
        (void)hole;
    }

    ParticleSystemManager* effects = nullptr;
    Level* level = nullptr;
    std::vector<float> reachedAt;
    std::vector<float> killedAt;
    std::vector<std::pair<float, float>> entered;
};

TEST_F(IceKindsTest, EveryKindLoadsWithItsTypeAndEachPartColliderResolvesToIt) {
    const struct {
        const char* name;
        ObstacleType type;
    } kinds[] = {{"KillerWhaleJumping", ObstacleType::JumpingKillerWhale},
                 {"KillerWhaleSwimming", ObstacleType::SwimmingKillerWhale},
                 {"IceHole", ObstacleType::IceHole},
                 {"IceHill", ObstacleType::IceHill},
                 {"IceArcher", ObstacleType::IceArcher}};
    // The type is asked twice, from the template before anything is instantiated and from the
    // placed object, because the two answers come by different routes and must agree.
    for (const auto& k : kinds) {
        const std::string path = std::string("Course/") + k.name;
        EXPECT_EQ(ContentManager::ObstacleTypeOf(TemplateRef(path)), k.type) << k.name;
        auto* obstacle = Place<ObstacleGeneral>(k.name);
        ASSERT_NE(obstacle, nullptr) << k.name;
        EXPECT_EQ(obstacle->GetObstacleType(), k.type);
        const auto colliders = obstacle->GetComponentsInChildren<Collider2D>(true);
        EXPECT_FALSE(colliders.empty()) << k.name;
        for (Collider2D* c : colliders) {
            // A contact reports the collider of a part, often on a child object. Walking up from
            // it has to end at this obstacle, or the hit would reach the wrong object or none.
            EXPECT_EQ(c->gameObject()->GetComponentInParent<CollidableObject>(true), obstacle)
                << k.name << "/" << c->gameObject()->name();
        }
        obstacle->PreRemove();
    }
    // The hole's school stands under it: three of each group.
    auto* hole = Place<IceHoleObstacle>("IceHole");
    EXPECT_EQ(hole->eatingPiranhas.size(), 3u);
    EXPECT_EQ(hole->swimmingPiranhas.size(), 3u);
    for (const auto& p : hole->eatingPiranhas) EXPECT_EQ(p->transform()->parent(), hole->transform());
    // Every effect the kinds name has a pooled template.
    for (const char* name :
         {"FxKillerWhaleIn", "FxKillerWhaleOut", "FxBackSnowWater", "FxPenguinIceHoleIn", "FxPenguinIceHoleOut",
          "FxBloodPiranhas", "FxTrailPiranhas", "FxStoneDestroy", "FxStoneCollision", "FxSnowHillSnowballDestroy",
          "FxSnowHillSnowmanDestroy", "FxIceDestroy"}) {
        ParticleSystemHandler* h =
            effects->CreateSystem(name, false, {}, Quaternion::identity(), nullptr, TransformMode::World);
        EXPECT_NE(h, nullptr) << name;
        // Each effect is handed back at once, so the loop leaves nothing borrowed from the pools.
        if (h) ParticleSystemPoolHelper::ReturnToPool(h);
    }
}

// A catch: the eating group arrives after D x (share - range), 0.5 s later its
// second rush ends and the swimming group sets off, 1 s on it arrives, and
// 0.5 s after that the kill is announced, with one mission step, even when
// the hole is switched off for a frame on the way.
TEST_F(IceKindsTest, ACaughtPenguinIsReachedThenKilledOnTheTimelineWithOneMissionStep) {
    // The goal is 3 so that one step leaves the mission unfinished. Progress is a fraction of the
    // goal: one step gives 1/3, and 1/3 x 3 is the 1 checked below, while a double count would
    // give 2.
    MissionBase* mission = ForFoodFishes(3);
    auto* hole = Place<IceHoleObstacle>("IceHole");
    // With these shares the eating group arrives after D x (0.6 - 0.1), half of the swim.
    hole->killingDurationRange = 0.6f;
    hole->eatingPiranhasRange = 0.1f;
    DiveInto(hole, -800);
    ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::Swimming);
    ASSERT_TRUE(hole->isPiranhasKill);
    EXPECT_EQ(entered.size(), 1u);
    // Taken before any engine frame has run since the contact, so it marks the start of the swim.
    const float t0 = Time::time();
    // The distance is 580 units, so D is 0.58 s. The group is expected after 0.29 s and the kill 2
    // s later, about 2.29 s after the contact.
    const float d = std::fabs(-300 - 280.0f) / 1000.0f;  // exit at -300, contact at x 280, swim speed 1000
    // Stops on the frame in which the group arrives. The limit of 300 frames, 5 s, keeps a group
    // that never arrives from hanging the test.
    for (int i = 0; i < 300 && reachedAt.empty(); ++i) Frames(1, {hole});
    // Switched off for a frame mid-meal (the camera's edge jumps): the meal goes on.
    hole->SetIsObstacleActive(false);
    hole->SetIsObstacleActive(true);
    // 4 s is twice what the rest of the meal needs, so a second arrival or a second kill would
    // also land in the lists and break the exact counts below.
    Frames(240, {hole});
    ASSERT_EQ(reachedAt.size(), 1u);
    ASSERT_EQ(killedAt.size(), 1u);
    const float tolerance = 4 * kFrame;
    EXPECT_NEAR(reachedAt[0] - t0, d * 0.5f, tolerance);
    EXPECT_NEAR(killedAt[0] - reachedAt[0], 0.5f + 1.0f + 0.5f, tolerance);
    EXPECT_FLOAT_EQ(mission->Progress() * mission->NeededValue(), 1.0f);
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::DeathSwimming);
    EXPECT_TRUE(penguin->IsEatenByPiranhas());
    // The blood went back to its pool at the meal's end.
    EXPECT_EQ(hole->BloodEffect(), nullptr);
}

TEST_F(IceKindsTest, OnlyASlowUnprotectedSwimmerIsCaughtAndAnEscapeRaisesNothing) {
    const struct {
        float vx;
        bool caught;
    } cases[] = {{-999, true}, {-1000, true}, {-1000.5f, false}, {-1600, false}};
    // The border is inclusive: a speed of exactly 1000 is caught, 1000.5 gets away. Sizes are
    // compared, since the penguin flies toward negative x.
    for (const auto& c : cases) {
        // The listeners belong to the fixture and outlive a single case, so the lists are emptied
        // or an earlier catch would count against a later escape.
        reachedAt.clear();
        killedAt.clear();
        auto* hole = Place<IceHoleObstacle>("IceHole");
        hole->borderKillingXVelocity = 1000;
        DiveInto(hole, c.vx);
        ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::Swimming) << c.vx;
        EXPECT_EQ(hole->isPiranhasKill, c.caught) << c.vx;
        // The hider goes off for a catch and stays on for an escape.
        EXPECT_EQ(hole->iceHoleHider->activeSelf(), !c.caught) << c.vx;
        if (!c.caught) {
            // 2.5 s is long enough for the swim to end and the penguin to fly again, so empty
            // lists mean that nothing came and not that it was still on its way.
            Frames(150, {hole});
            EXPECT_TRUE(reachedAt.empty() && killedAt.empty()) << c.vx;
            EXPECT_EQ(hole->BloodEffect(), nullptr);
            EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying) << c.vx;
            EXPECT_TRUE(hole->exitIceHole->activeSelf());
        }
        hole->PreRemove();
        Object::DestroyImmediate(hole->gameObject());
        // One penguin serves all the cases. Its collider is switched on again in case the swim
        // left it off, since the next dive depends on a real contact.
        penguin->characterCollider->SetEnabled(true);
    }
}

// The exit throws the penguin up and on: its speed plus the push, at least
// the hole's smallest result, upward even from a level entry.
TEST_F(IceKindsTest, TheExitVelocityAddsThePushAndPointsUp) {
    // Each axis adds the push to the size of the entry speed, is raised to the smallest result if
    // needed, and x keeps its direction. For -800: 800 + 300 = 1100, raised to 1300, so -1300. For
    // (-2000, -1200): 2300 and 1900 are both above the minimum and stay. An entry of 0 in x comes
    // out positive.
    const struct {
        Vector2 entry, exit;
    } cases[] = {{{-800, 0}, {-1300, 1500}}, {{-2000, -1200}, {-2300, 1900}}, {{0, -100}, {1300, 1500}}};
    for (const auto& c : cases) {
        auto* hole = Place<IceHoleObstacle>("IceHole");
        hole->minResultVelocity = {1300, 1500};
        // With the upgrade left out, the push is exactly the vector set on the next line and the
        // results can be compared without a tolerance.
        hole->isSpeedIncreasingAffectedByUpgrade = false;
        hole->SetCurrentSpeedIncreasingVector({300, 700});
        hole->swimmingCurves.clear();  // swims without a curve
        Fly({200, 30, 0}, c.entry);
        hole->CollidePostBegin(
            CustomCollision2D(hole->enterIceHoleCollider.get(), penguin->characterCollider.get(), false));
        ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::Swimming);
        // The penguin alone is stepped and the hole gets no update, so the swim's end and the exit
        // velocity must come from the penguin's own stepping. The limit is 2 s.
        for (int i = 0; i < 120 && penguin->CurrentFlyingCharacterState() == S::Swimming; ++i)
            penguin->UpdateFlyingCharacter(kFrame);
        ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
        EXPECT_EQ(penguin->FlyingVelocity(), c.exit) << c.entry.x << "," << c.entry.y;
        hole->PreRemove();
        Object::DestroyImmediate(hole->gameObject());
    }
}

// A bat with the UnEaten booster: even the slowest swimmer escapes.
TEST_F(IceKindsTest, TheUnEatenBoosterAlwaysEscapes) {
    GameObject* go = GameObject::Create("Bits");
    // The bat list, the default type and the notification controller must all be in place before
    // the manager is switched on, so the object is kept inactive until then.
    go->SetActive(false);
    auto* bits = go->AddComponent<BitManager>();
    bits->defaultBitType = BitType::Bit;
    auto* bat = GameObject::Create("Bat")->AddComponent<BitInfo>();
    bat->type = BitType::Bit;
    bat->unlockType = BitUnlockType::Default;
    bat->boosterInfos = {{BitBoosterType::UnEaten, 0}};
    bits->rumblehornBitInfos = {bat};
    bits->bitNotificationControllerInstance = go->AddComponent<BitNotificationController>();
    go->SetActive(true);
    // Without this check a bat that failed to register would show up later as a puzzling catch
    // instead of as a faulty setup.
    ASSERT_TRUE(bits->IsBoosterAvailable(BitBoosterType::UnEaten));
    auto* hole = Place<IceHoleObstacle>("IceHole");
    // A speed of 100 is far below the border used in the catch cases, so it is the booster and not
    // the speed that lets the penguin go.
    DiveInto(hole, -100);
    ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::Swimming);
    EXPECT_FALSE(hole->isPiranhasKill);
    Frames(200, {hole});
    EXPECT_TRUE(reachedAt.empty() && killedAt.empty());
}

// The flight core refuses a swim from a falling penguin: nobody is eaten.
TEST_F(IceKindsTest, ARefusedSwimIsNotEaten) {
    ForFoodFishes(3);
    auto* hole = Place<IceHoleObstacle>("IceHole");
    Fly({300, 80, 0}, {-500, -800});
    // Set after Fly, so that falling is the state the contact finds.
    penguin->SetCurrentFlyingCharacterState(S::DeathFalling);
    CustomCollision2D contact(hole->enterIceHoleCollider.get(), penguin->characterCollider.get(), false);
    hole->CollidePostBegin(contact);
    // The log line proves that the refusal itself was reached. Without it the empty lists below
    // could also mean that the contact had done nothing.
    EXPECT_TRUE(log->Contains(LogType::Log, "can't swim from state"));
    EXPECT_FALSE(hole->isPiranhasKill);
    EXPECT_EQ(entered.size(), 1u);  // the splash and the event still come
    // More than 3 s of frames, so a meal scheduled by mistake would have time to announce itself.
    Frames(200, {hole});
    EXPECT_TRUE(reachedAt.empty());
    EXPECT_TRUE(killedAt.empty());
}

// The first obstacle after the kick meets a flying penguin, not a launched one.
TEST_F(IceKindsTest, APenguinStillInItsLaunchSwimsIntoTheHole) {
    auto* hole = Place<IceHoleObstacle>("IceHole");
    Fly({300, 80, 0}, {-1500, -800});
    // The state is set after Fly and before the step that brings the contact. The launch has to
    // give way to flying before the hole asks for the swim, otherwise the refusal of the case
    // above would appear in the log.
    penguin->SetCurrentFlyingCharacterState(S::SpaceLaunch);
    penguin->UpdateFlyingCharacter(0.1f);
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Swimming);
    EXPECT_FALSE(log->Contains(LogType::Log, "can't swim from state"));
    hole->PreRemove();
}

// Two holes active, the penguin swims through one: only that one breaks its
// ice; the other never entered stays whole.
TEST_F(IceKindsTest, OnlyTheEnteredHoleRunsTheExit) {
    // This local hides the fixture's list of the same name, so inside this case `entered` is the
    // hole and not the recorded events.
    auto* entered = Place<IceHoleObstacle>("IceHole");
    auto* other = Place<IceHoleObstacle>("IceHole", {-5000, 0, 0});
    DiveInto(entered, -1500);
    // Both holes are updated on each frame while the penguin swims out of the first, so a hole
    // that acted on any exit and not just its own would break the second one's ice here.
    Frames(120, {entered, other});
    ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
    EXPECT_TRUE(entered->exitIceHole->activeSelf());
    EXPECT_FALSE(other->exitIceHole->activeSelf());
    EXPECT_TRUE(other->iceHoleHider->activeSelf());
}

TEST_F(IceKindsTest, SwimTimeDividesByTheGroundsMeetingSpeed) {
    // The time is distance / (speed x (1 - decals)). 600 / 1000 is 0.6 s, and with decals at 0.5
    // the divisor halves to 500, giving 1.2 s. At 1 the divisor would be zero, so the error is
    // logged and the plain 0.6 s is used. A speed of 0 gives 0 s, not infinity.
    const struct {
        float decals, s, seconds;
        bool logged;
    } cases[] = {{0, -1000, 0.6f, false}, {0.5f, -1000, 1.2f, false}, {1, -1000, 0.6f, true}, {0, 0, 0, false}};
    for (const auto& c : cases) {
        EXPECT_NEAR(IceHoleObstacle::SwimmingDuration(-600, c.s, c.decals), c.seconds, 1e-4f) << c.decals << " " << c.s;
        EXPECT_EQ(log->Contains(LogType::Error, "Decals speed of 1 has no meeting offset"), c.logged);
        // Cleared for each case, or the error of the third would still be found in the fourth.
        log->Clear();
    }
}

// Removal cancels the meal's delayed end and returns every pooled effect;
// a warm placement allocates no new piranha, waypoint or effect copy.
TEST_F(IceKindsTest, RemovalBeforeTheMealsEndRunsNothingAndPoolsComeBackWhole) {
    auto* hole = Place<IceHoleObstacle>("IceHole");
    hole->killingDurationRange = 0.6f;
    hole->eatingPiranhasRange = 0.1f;
    const std::size_t waypoints = hole->piranhaMovementsTransforms.size();
    auto* trails = effects->PoolOf(Piranha::TrailEffectName);
    ASSERT_NE(trails, nullptr);
    // Removed once before the measured run, so that the trail count is taken with all of this
    // hole's trails back in the pool. The same object is then placed again, which makes it a warm
    // placement.
    hole->PreRemove();
    const int idleTrails = trails->GetObjectsCount();
    hole->Init({}, 1.0e6f);
    DiveInto(hole, -800);
    // On until the swimming group has set off: the meal's end is then due.
    for (int i = 0; i < 300 && !hole->IsMealEndScheduled(); ++i) Frames(1, {hole});
    ASSERT_TRUE(hole->IsMealEndScheduled());
    ASSERT_NE(hole->BloodEffect(), nullptr);
    // Looked up while the blood effect is out, so the pool is known to exist before the removal
    // fills it again.
    auto* blood = effects->PoolOf(IceHoleObstacle::BloodEffectName);
    hole->PreRemove();
    // No obstacles are passed, so only the engine's scheduler runs. 2 s is well past the 0.5 s
    // delay, and a call that had survived the removal would fill killedAt.
    Frames(120, {});
    EXPECT_TRUE(killedAt.empty());
    EXPECT_EQ(hole->BloodEffect(), nullptr);
    // An equal count rules out both a trail that was not returned and one returned twice.
    EXPECT_EQ(trails->GetObjectsCount(), idleTrails);
    EXPECT_GE(blood->GetObjectsCount(), 1);
    // The waypoints must hang under the hole again, or the next Init would find fewer of them and
    // have to make new ones.
    for (const auto& point : hole->piranhaMovementsTransforms) EXPECT_EQ(point->parent(), hole->transform());
    hole->Init({}, 1.0e6f);
    EXPECT_EQ(hole->piranhaMovementsTransforms.size(), waypoints);
    // Three eating and three swimming piranhas: a repeated Init reuses them and does not add a
    // second school.
    EXPECT_EQ(hole->GetComponentsInChildren<Piranha>(true).size(), 6u);
}

TEST_F(IceKindsTest, APiranhaPatrolsTurnsAndReportsEveryFinishedRushAfterItsFirst) {
    auto* hole = Place<IceHoleObstacle>("IceHole");
    Piranha* fish = hole->eatingPiranhas.front().get();
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    a->SetPosition({0, 0, 0});
    b->SetPosition({100, 0, 0});
    int reached = 0, killed = 0;
    fish->OnPiranhaReached += Action<>([&] { ++reached; });
    fish->OnPiranhaKilled += Action<>([&] { ++killed; });
    // A single rotating rush from x 0 to x 100 that takes 0.5 s, so the update of 0.25 s below
    // must leave the fish at 50.
    fish->Move(a, b, false, true, 0.5f);
    fish->UpdatePiranha(0.25f);
    EXPECT_NEAR(fish->transform()->position().x, 50, 1e-3f);
    // Heading right and rotating: turned toward +x and flipped to face it.
    EXPECT_LT(fish->transform()->localScale().x, 0);
    fish->UpdatePiranha(0.25f);
    // A zero-length update moves nothing, so whatever it raises comes from a rush that is already
    // over. The first finish counts as reached, and the two further updates each count as a kill.
    fish->UpdatePiranha(0.0f);
    EXPECT_EQ(reached, 1);
    fish->UpdatePiranha(0.0f);
    fish->UpdatePiranha(0.0f);
    EXPECT_EQ(killed, 2);
    // A patrol swaps its ends when a leg is done.
    fish->minSwimmingDuration = fish->maxSwimmingDuration = 0.1f;
    fish->Move(a, b, true, false, 0);
    fish->UpdatePiranha(0.1f);
    fish->UpdatePiranha(0.0f);
    EXPECT_EQ(fish->beginTransform.get(), b);
    // Finishing a patrol leg must not add to the reached count.
    EXPECT_EQ(reached, 1);
}

// Jumping whale: leaps when the penguin is within the lead time of its head.
TEST_F(IceKindsTest, TheJumpingWhaleLeapsWithinTheLeadTimeAndIsTouchableOnce) {
    // With a lead time of 1 s and the penguin at 1000 units per second, the whale leaps at up to
    // 1000 units from its head. That border is inclusive, and 1100 is still too far.
    const struct {
        float behind;
        bool jumps;
    } cases[] = {{900, true}, {1000, true}, {1100, false}};
    for (const auto& c : cases) {
        auto* whale = Place<KillerWhaleJumpingObstacle>("KillerWhaleJumping");
        whale->distanceBetweenKillerWhaleAndFlyingCharacter = 1;
        EXPECT_FALSE(whale->obstacleCollider->enabled());
        const float headX = whale->headTransform->position().x;
        // The penguin's position and speed are passed in as arguments, so the real penguin need
        // not be anywhere near. The offset is measured from the head, because the object's origin
        // may lie elsewhere.
        whale->UpdateObstacle(kFrame, 0, {headX + c.behind, 300}, -1.0e6f, {-1000, 0});
        EXPECT_EQ(whale->canJump, c.jumps) << c.behind;
        EXPECT_EQ(whale->obstacleCollider->enabled(), c.jumps);
        EXPECT_EQ(whale->bounceCollider->enabled(), c.jumps);
        Object::DestroyImmediate(whale->gameObject());
    }
    // A fast penguin meets the body: bounced, and the whale is spent.
    auto* whale = Place<KillerWhaleJumpingObstacle>("KillerWhaleJumping");
    // The penguin's 2000 is above this limit, so the body bounces it instead of swallowing it.
    whale->maxXVelocityForKillFlyingCharacter = 900;
    whale->UpdateObstacle(kFrame, 0, {0, 300}, -1.0e6f, {-2000, 0});
    const Vector3 body = whale->obstacleCollider->transform()->position();
    // Starts 60 to the right of the body and 120 above it. At (-2000, -2000) a step of 0.05 s
    // carries the penguin 100 left and 100 down, into the whale.
    Fly({body.x + 60, body.y + 120, 0}, {-2000, -2000});
    penguin->UpdateFlyingCharacter(0.05f);
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
    EXPECT_GT(penguin->FlyingVelocity().y, 0);
    // Both colliders go off after the hit, so the same leap cannot touch the penguin a second
    // time.
    EXPECT_FALSE(whale->obstacleCollider->enabled());
    EXPECT_FALSE(whale->bounceCollider->enabled());
}

TEST_F(IceKindsTest, TheJumpingWhalesEatingSoundPlaysOnlyForASwallow) {
    auto* sounds = GameObject::Create("Audio")->AddComponent<AudioManager>();
    // The two runs differ only in the swallow, so the difference in queued sounds can be put down
    // to it.
    for (const bool swallow : {false, true}) {
        auto* whale = Place<KillerWhaleJumpingObstacle>("KillerWhaleJumping");
        whale->maxXVelocityForKillFlyingCharacter = 900;
        // A swallow switches the penguin off, so each run switches it on before use.
        penguin->gameObject()->SetActive(true);
        Fly({0, 300, 0}, {-500, 0});
        whale->UpdateObstacle(kFrame, 0, {0, 300}, -1.0e6f, {-500, 0});
        ASSERT_TRUE(whale->canJump);
        AnimationState* state = whale->obstacleAnimation->state();
        int eatingStarts = 0;
        const AnimationState::EntryHandler::Handler counter(Action<TrackEntry*>([&](TrackEntry* e) {
            if (e && e->animation() && e->animation()->name() == whale->eatingAnimationName) ++eatingStarts;
        }));
        state->Start += counter;
        // Counted after the leap has begun, so a sound queued by the leap is not taken for the
        // eating sound.
        const std::size_t before = sounds->QueuedCount();
        if (swallow) {
            whale->CollidePreBegin(
                CustomCollision2D(whale->obstacleCollider.get(), penguin->characterCollider.get(), false));
            EXPECT_EQ(penguin->DeathType(), D::Eaten);
            EXPECT_FALSE(penguin->IsEatenByPiranhas());
            EXPECT_FALSE(penguin->gameObject()->activeSelf());
        }
        // Past the leap: the eating animation queued after the jump starts.
        state->Update(10.0f);
        EXPECT_GE(eatingStarts, 1) << swallow;
        EXPECT_EQ(sounds->QueuedCount() - before, swallow ? 1u : 0u) << swallow;
        Object::DestroyImmediate(whale->gameObject());
    }
}

TEST_F(IceKindsTest, TheSwimmingWhaleEatsUpToItsKillSpeedAndBouncesAFasterPenguin) {
    auto* sounds = GameObject::Create("Audio")->AddComponent<AudioManager>();
    (void)sounds;
    const struct {
        float vx;
        bool eaten;
    } cases[] = {{-300, true}, {-300.01f, false}};
    for (const auto& c : cases) {
        auto* whale = Place<KillerWhaleSwimmingObstacle>("KillerWhaleSwimming");
        whale->killFlyingCharacterXVelocity = 300;
        // An eaten penguin is left switched off. Without this and the collider the following case
        // would have no contact at all.
        penguin->gameObject()->SetActive(true);
        penguin->characterCollider->SetEnabled(true);
        Fly({40, 170, 0}, {c.vx, -900});
        // The whale sees the penguin's position and speed before the penguin moves, the same order
        // that Frames keeps.
        whale->UpdateObstacle(kFrame, 0, {40, 170}, -1.0e6f, {c.vx, -900});
        penguin->UpdateFlyingCharacter(0.1f);
        EXPECT_EQ(penguin->CurrentFlyingCharacterState() == S::Finish, c.eaten) << c.vx;
        EXPECT_EQ(penguin->gameObject()->activeSelf(), !c.eaten) << c.vx;
        if (!c.eaten) {
            // The bounce must use this whale's own push, which is why the two vectors are compared
            // and not just the upward speed.
            EXPECT_EQ(whale->currentSpeedIncreasingVector, whale->speedIncreasingVector);
            EXPECT_GT(penguin->FlyingVelocity().y, 0);
        }
        whale->PreRemove();
        Object::DestroyImmediate(whale->gameObject());
    }
}

// A swallow is the penguin's end in the whale: Eaten in the statistics, and
// the run's results come at once, not on the piranhas' timeline.
TEST_F(IceKindsTest, EitherWhalesSwallowIsEatenAndEndsTheRunAtOnce) {
    auto* statistics = StatisticsManager::InstanceIfExist();
    ASSERT_NE(statistics, nullptr);
    // A full second of delay, and no engine frame runs in this case. A swallow that waited on the
    // piranhas' timeline would leave the level short of Finish when it is checked.
    level->killingPiranhasDelay = 1.0f;
    for (const bool jumping : {true, false}) {
        SCOPED_TRACE(jumping ? "jumping" : "swimming");
        // The previous swallow leaves the penguin finished and switched off and the level finished
        // too. Penguin, statistics and level are all reset, so that what is checked below can come
        // only from this swallow.
        penguin->InitFlyingCharacter(false);
        penguin->gameObject()->SetActive(true);
        penguin->characterCollider->SetEnabled(true);
        statistics->SetLastFlyingCharacterDeathType(D::None);
        level->currentLevelState = LevelState::Flying;
        level->distance = 1000.0f;
        // Held through the base type so that both branches share the same checks and the same
        // removal.
        ObstacleGeneral* whale = nullptr;
        if (jumping) {
            auto* jumper = Place<KillerWhaleJumpingObstacle>("KillerWhaleJumping");
            jumper->maxXVelocityForKillFlyingCharacter = 900;
            Fly({0, 300, 0}, {-500, 0});
            jumper->UpdateObstacle(kFrame, 0, {0, 300}, -1.0e6f, {-500, 0});
            // The jumping whale gets its contact by hand, while the swimming one meets the penguin
            // through a real step, so the swallow is checked by both routes.
            jumper->CollidePreBegin(
                CustomCollision2D(jumper->obstacleCollider.get(), penguin->characterCollider.get(), false));
            whale = jumper;
        } else {
            auto* swimmer = Place<KillerWhaleSwimmingObstacle>("KillerWhaleSwimming");
            swimmer->killFlyingCharacterXVelocity = 300;
            Fly({40, 170, 0}, {-300, -900});
            swimmer->UpdateObstacle(kFrame, 0, {40, 170}, -1.0e6f, {-300, -900});
            penguin->UpdateFlyingCharacter(0.1f);
            whale = swimmer;
        }
        ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::Finish);
        EXPECT_EQ(penguin->DeathType(), D::Eaten);
        EXPECT_FALSE(penguin->IsEatenByPiranhas());
        EXPECT_EQ(statistics->LastFlyingCharacterDeathType(), D::Eaten);
        EXPECT_EQ(level->CurrentLevelState(), LevelState::Finish);
        whale->PreRemove();
        Object::DestroyImmediate(whale->gameObject());
    }
}

// A penguin sliding to its death across the hole is swallowed and stays in the
// whale: the contact's bounce does not send it flying on, nor the level back
// into the flight.
TEST_F(IceKindsTest, ASlidingPenguinSwallowedStaysInTheWhaleAndTheRunStaysFinished) {
    level->killingPiranhasDelay = 1.0f;
    level->currentLevelState = LevelState::Flying;
    level->distance = 1000.0f;
    auto* whale = Place<KillerWhaleSwimmingObstacle>("KillerWhaleSwimming");
    whale->killFlyingCharacterXVelocity = 300;
    // From x 300 the slide runs 600 units left in 1 s and ends at -300, so its path crosses the
    // whale at the origin.
    penguin->deathSlidingOffset = {-600.0f, 0.0f, 0.0f};
    penguin->deathSlidingDuration = 1.0f;
    penguin->InitFlyingCharacter(false);
    Fly({300, 0, 0}, {-200, 0});
    // Set last, since the slide has to begin from the position that Fly has just given.
    penguin->SetCurrentFlyingCharacterState(S::DeathSliding);
    whale->UpdateObstacle(kFrame, 0, {300, 0}, -1.0e6f, {-200, 0});
    // 60 frames match the slide's full duration. The loop ends sooner if the whale takes the
    // penguin on the way.
    for (int i = 0; i < 60 && penguin->CurrentFlyingCharacterState() == S::DeathSliding; ++i) {
        penguin->UpdateFlyingCharacter(kFrame);
    }
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Finish);
    EXPECT_EQ(penguin->DeathType(), D::Eaten);
    EXPECT_FALSE(penguin->gameObject()->activeSelf());
    // A bounce applied after the swallow would leave a velocity here, even though the penguin is
    // already switched off.
    EXPECT_EQ(penguin->FlyingVelocity(), (Vector2{0, 0}));
    EXPECT_EQ(level->CurrentLevelState(), LevelState::Finish);
    // Half a second more of engine and whale updates, to catch anything that comes late and puts
    // the flight state back.
    Frames(30, {whale});
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Finish);
    EXPECT_EQ(level->CurrentLevelState(), LevelState::Finish);
}

TEST_F(IceKindsTest, TheSwimmingWhalesDiveAwayAtTheRunsFinish) {
    auto* a = Place<KillerWhaleSwimmingObstacle>("KillerWhaleSwimming");
    auto* b = Place<KillerWhaleSwimmingObstacle>("KillerWhaleSwimming", {-3000, 0, 0});
    Fly({0, 500, 0}, {-1000, 0});
    // Neither whale is updated or touched in this case. The change of the penguin's state alone
    // must reach both of them, including the one 3000 units away.
    penguin->SetCurrentFlyingCharacterState(S::Finish);
    for (auto* whale : {a, b}) {
        const auto current = whale->obstacleAnimation->state()->GetCurrent(0);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->animation()->name(), "disappear");
    }
}

TEST_F(IceKindsTest, TheSnowmanRollsAFastPenguinAndKillsASlowOne) {
    const struct {
        float vx;
        S state;
        bool immediate;
    } cases[] = {{-999, S::Finish, false}, {-1000, S::Rolling, false}, {-12000, S::Rolling, true}};
    for (const auto& c : cases) {
        auto* hill = Place<IceHillObstacle>("IceHill");
        hill->minXVelocityForStartRolling = 1000;
        hill->minXVelocityForImmediateFalling = 12000;
        hill->rollingFallingFinishHeight = 40;
        penguin->characterCollider->SetEnabled(true);
        Fly({0, 300, 0}, {c.vx, 0});
        Collider2D* snowman = nullptr;
        for (std::size_t i = 0; i < hill->iceHillEnters.size(); ++i) {
            // The snowmen and their colliders are parallel lists, so the index of the active
            // snowman also finds its collider. Hitting another entry would test a snowman that is
            // not shown.
            if (hill->iceHillEnters[i] == hill->activeIceHillEnter) snowman = hill->iceHillEntersColliders[i];
        }
        ASSERT_NE(snowman, nullptr);
        CustomCollision2D contact(snowman, penguin->characterCollider.get(), false);
        // Both phases are called in the order of a real contact, because the response may be
        // divided between them.
        hill->CollidePreBegin(contact);
        hill->CollidePostBegin(contact);
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), c.state) << c.vx;
        if (c.state == S::Rolling) {
            // The penguin starts at 300, so a height of exactly 40 right after the contact means
            // the immediate drop. An ordinary roll has not arrived there yet.
            EXPECT_EQ(penguin->transform()->position().y == 40.0f, c.immediate) << c.vx;
            EXPECT_TRUE(hill->endRollingCollider->gameObject()->activeSelf());
            EXPECT_EQ(hill->activeIceHillEnter, nullptr);
        }
        hill->PreRemove();
        Object::DestroyImmediate(hill->gameObject());
    }
}

TEST_F(IceKindsTest, AFieryPenguinSmashesTheStoneUnlessItRolls) {
    const struct {
        S state;
        bool smashed;
    } cases[] = {{S::Flying, true}, {S::Rolling, false}};
    for (const auto& c : cases) {
        auto* hill = Place<IceHillObstacle>("IceHill");
        Fly({-200, 60, 0}, {-3000, 0});
        // Fly comes first, so that the state of the case is the one the contact finds.
        penguin->SetCurrentFlyingCharacterState(c.state);
        CustomCollision2D contact(hill->exitIceHillCollider.get(), penguin->characterCollider.get(), true);
        hill->CollidePreBegin(contact);
        EXPECT_EQ(hill->exitIceHill->activeSelf(), !c.smashed);
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), c.smashed ? c.state : S::Flying);
        EXPECT_EQ(hill->isExitCollision, !c.smashed);
        hill->PreRemove();
        Object::DestroyImmediate(hill->gameObject());
    }
}

TEST_F(IceKindsTest, AFieryPenguinFliesOnThroughTheStoneItSmashed) {
    auto* hill = Place<IceHillObstacle>("IceHill");
    penguin->characterCollider->SetEnabled(true);
    // Level with the stone (x -325 to -215, up to 80 high), clear of the snowman.
    Fly({-150, 60, 0}, {-3000, 0});
    // The flag is set on the penguin itself and not on a contact made by hand, so the fiery hit
    // has to come through the normal stepping.
    penguin->isFlyingCharacterFiery = true;
    // At 3000 units per second half a second covers about 1500, from -150 to around -1650. Being
    // beyond -1000 shows that the stone did not stop or throw back the penguin.
    Frames(30, {hill});
    EXPECT_FALSE(hill->exitIceHill->activeSelf());
    EXPECT_FALSE(hill->exitIceHillCollider->gameObject()->activeSelf());
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
    EXPECT_LT(penguin->transform()->position().x, -1000);
    hill->PreRemove();
    Object::DestroyImmediate(hill->gameObject());
}

TEST_F(IceKindsTest, ThreeSnowmanVariantsShowTheFirstOrTheSecond) {
    auto* hill = Place<IceHillObstacle>("IceHill");
    ASSERT_EQ(hill->iceHillEnters.size(), 3u);
    // The snowman is picked anew on each Init, so a single placement would say little. Repeating
    // it also shows that the one picked before is hidden again.
    for (int i = 0; i < 60; ++i) {
        hill->Init({}, 1.0e6f);
        EXPECT_NE(hill->activeIceHillEnter, hill->iceHillEnters[2]);
        int shown = 0;
        for (const auto& e : hill->iceHillEnters) shown += e->activeSelf();
        EXPECT_EQ(shown, 1);
    }
    // With no snowmen to choose from, Init must log the error and leave the active one null
    // instead of indexing an empty list.
    hill->iceHillEnters.clear();
    hill->Init({}, 1.0e6f);
    EXPECT_TRUE(log->Contains(LogType::Error, "has no snowman"));
    EXPECT_EQ(hill->activeIceHillEnter, nullptr);
    log->Clear();
}

TEST_F(IceKindsTest, TheStonePointLiesOnTheFaceAndOnItsSegment) {
    const struct {
        Vector3 min, max, contact, point;
        bool logged;
    } cases[] = {
        {{0, 0, 0}, {-40, 80, 0}, {99, 40, 0}, {-20, 40, 0}, false},   // on the slant
        {{0, 0, 0}, {-40, 80, 0}, {99, 120, 0}, {-40, 80, 0}, false},  // above the top: held at it
        {{10, 0, 0}, {10, 80, 0}, {99, 30, 0}, {10, 30, 0}, true},     // vertical: its x
        {{0, 50, 0}, {-40, 50, 0}, {-15, 20, 0}, {-15, 50, 0}, true},  // flat: the contact's x
    };
    for (const auto& c : cases) {
        const Vector3 p = IceHillObstacle::SlopePoint(c.min, c.max, c.contact, nullptr);
        EXPECT_NEAR(p.x, c.point.x, 1e-3f) << c.contact.x << "," << c.contact.y;
        EXPECT_NEAR(p.y, c.point.y, 1e-3f);
        EXPECT_EQ(log->Contains(LogType::Warning, "Stone points share an x or a y"), c.logged);
        log->Clear();
    }
}

TEST_F(IceKindsTest, TheArcherPinsASlowPenguinAndLetsAFieryOneThrough) {
    const struct {
        bool fiery;
        Vector2 velocity;
        D death;
    } cases[] = {{true, {-3000, 500}, D::None}, {false, {0, 0}, D::IceArcherStick}};
    for (const auto& c : cases) {
        auto* archer = Place<IceArcherObstacle>("IceArcher");
        penguin->characterCollider->SetEnabled(true);
        // Reset for each case, so that the cause of death checked below belongs to this contact.
        penguin->deathType = D::None;
        Fly({0, 60, 0}, {-3000, 500});
        CustomCollision2D contact(archer->obstacleCollider.get(), penguin->characterCollider.get(), c.fiery);
        archer->CollidePreBegin(contact);
        float duration = 0;
        // A fiery penguin keeps its velocity and a pinned one stops dead. The duration is passed
        // by reference and becomes -1 in both cases, so it starts at 0 to show that the call has
        // written it.
        const Vector2 v = archer->RecalculateFlyingVelocity({-3000, 500}, duration, {});
        EXPECT_EQ(v, c.velocity) << c.fiery;
        EXPECT_FLOAT_EQ(duration, -1);
        EXPECT_EQ(penguin->DeathType(), c.death);
        EXPECT_EQ(archer->IsPinScheduled(), !c.fiery);
        if (!c.fiery) {
            // Pinned 0.1 s later: the result archer takes the penguin.
            const float at = Time::time();
            // The pin runs from the engine's scheduler, so engine frames are enough and the archer
            // needs no updates. The limit is 0.5 s, five times the delay.
            for (int i = 0; i < 30 && archer->IsPinScheduled(); ++i) engine->RunFrames(1);
            EXPECT_NEAR(Time::time() - at, IceArcherObstacle::MOVE_TO_ARCHER_RESULT_TIME, 2 * kFrame);
            EXPECT_TRUE(archer->resultObstacleAnimation->gameObject()->activeSelf());
            EXPECT_FALSE(archer->obstacleAnimation->gameObject()->activeSelf());
            EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Finish);
        }
        archer->PreRemove();
        Object::DestroyImmediate(archer->gameObject());
    }
}

TEST_F(IceKindsTest, RemovalBeforeTheArchersPinRunsNoPin) {
    auto* archer = Place<IceArcherObstacle>("IceArcher");
    Fly({0, 60, 0}, {-500, 0});
    CustomCollision2D contact(archer->obstacleCollider.get(), penguin->characterCollider.get(), false);
    archer->CollidePreBegin(contact);
    ASSERT_TRUE(archer->IsPinScheduled());
    archer->PreRemove();
    // Half a second is well past the 0.1 s delay, so a pin that had survived the removal would
    // have shown the result archer and finished the penguin.
    engine->RunFrames(30);
    EXPECT_FALSE(archer->resultObstacleAnimation->gameObject()->activeSelf());
    EXPECT_NE(penguin->CurrentFlyingCharacterState(), S::Finish);
}

TEST_F(IceKindsTest, TheBoardPicksTheArchersFallSideAndAPinningArcherIgnoresIt) {
    const struct {
        float left, right;
        const char* animation;
    } cases[] = {{-50, 400, "board_left"}, {-400, 50, "board_right"}};
    for (const auto& c : cases) {
        auto* archer = Place<IceArcherObstacle>("IceArcher");
        archer->Level_OnBoardEndFalling(c.left, c.right);
        ASSERT_TRUE(archer->resultObstacleAnimation->gameObject()->activeSelf()) << c.animation;
        EXPECT_EQ(archer->resultObstacleAnimation->state()->GetCurrent(0)->animation()->name(), c.animation);
        archer->canDestroyOnResult = false;
        // Placing the archer again has to hide the result shown just before, or the last check
        // would see the old one.
        archer->Init({}, 1.0e6f);
        // Set again after Init, so that the flag is off when the board falls, whatever Init does
        // with it.
        archer->canDestroyOnResult = false;
        archer->Level_OnBoardEndFalling(c.left, c.right);
        EXPECT_FALSE(archer->resultObstacleAnimation->gameObject()->activeSelf());
        Object::DestroyImmediate(archer->gameObject());
    }
}

}  // namespace
