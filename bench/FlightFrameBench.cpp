// One flying frame of the penguin: its capsule cast against the ground and 50
// letting-through colliders, the hits resolved and the exits checked, with
// the heap allocations each warm frame makes (counted by replacing the global new).
// A second case runs the frame with the daily missions loaded: the flown
// distance, a seal contact and the missions' tick. A third makes each frame's
// contact recompute a 10-s forecast, restart the air trail and squash the penguin.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "flight/CollidableObject.h"
#include "flight/FlyingCharacter.h"
#include "flight/Ground.h"
#include "flight/LevelSettings.h"
#include "flight/ScaleCharacterHelper.h"
#include "framework/CustomPrefs.h"
#include "platform/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "progression/MissionGenerator.h"
#include "progression/MissionQuantitative.h"
#include "progression/MissionsManager.h"
#include "progression/StatisticsManager.h"

namespace {

// Times UpdateFlyingCharacter in three scenes that share one shape: static state is reset, an
// Engine is made, the scene is built, and one lambda serves both as warm-up and as the measured
// frame. MakeFlyingPenguin supplies the character, and PassThrough is the part the coins and seals
// carry. Each lambda first puts the penguin's position and velocity back, so frames start alike
// and the contacts don't drift away as the run goes on. Layer 8 has to be named before the penguin
// is made.
class PassThrough : public CollidableObject {
public:
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 v, float& d, engine::Vector2) override {
        // The velocity goes back unchanged, so a contact neither slows nor turns the penguin, and
        // the reference argument is set to -1 on each call.
        d = -1.0f;
        return v;
    }
};

// A penguin in flight with its capsule on the flying layer, no gravity.
FlyingCharacter* MakeFlyingPenguin() {
    auto* penguinObject = engine::GameObject::Create("Penguin");
    auto* body = engine::GameObject::Create("Collider");
    // Must be the same number the benchmarks name "FlyingCharacter" through
    // LayerMask::SetLayerName; change both together.
    body->SetLayer(8);
    body->transform()->SetParent(penguinObject->transform(), false);
    auto* capsule = body->AddComponent<engine::CapsuleCollider2D>();
    capsule->SetSize({40, 80});
    auto* penguin = penguinObject->AddComponent<FlyingCharacter>();
    penguin->characterCollider = capsule;
    penguin->gravityAccelerationDownMoving = 0;
    // The collider and gravity are in place before this call, and the target speed and Flying
    // state follow it. The forecast case repeats this order after changing gravity.
    penguin->InitFlyingCharacter(false);
    penguin->targetMaxXVelocity = -2000;
    penguin->SetCurrentFlyingCharacterState(FlyingCharacterState::Flying);
    return penguin;
}

void BM_FlightFrameAgainstGroundAndFiftyColliders(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine eng;
    engine::LayerMask::SetLayerName(8, "FlyingCharacter");
    LevelSettings::Instance().groundMaxResultVelocityQuorrintMode = {100000, 100000};

    auto* groundObject = engine::GameObject::Create("Ground");
    // The box is 1000 high and centred at -500, so its top edge lies exactly at y = 0.
    groundObject->transform()->SetPosition({0, -500, 0});
    groundObject->AddComponent<engine::BoxCollider2D>()->SetSize({1000000, 1000});
    groundObject->AddComponent<Ground>()->type = CollidableType::Ground;
    for (int i = 0; i < 50; ++i) {
        auto* go = engine::GameObject::Create("Coin");
        // Coins sit 5 apart but are 10 wide, so neighbours overlap, running from x = 0 to x =
        // -245. At 1000 units a second a frame covers about 16.7 units, so the 40-wide capsule
        // sweeps only the first few of the 50.
        go->transform()->SetPosition({-5.0f * static_cast<float>(i), 60, 0});
        go->AddComponent<engine::BoxCollider2D>()->SetSize({10, 10});
        auto* coin = go->AddComponent<PassThrough>();
        coin->type = CollidableType::Coin;
        coin->isNextCollideAvailable = true;
    }

    FlyingCharacter* penguin = MakeFlyingPenguin();
    engine::GameObject* penguinObject = penguin->gameObject();

    // The penguin skims the ground line; the ground's contact falls in its cool-down.
    auto frame = [&] {
        // The 80-high capsule centred at 39 spans y = -1 to 79: it dips one unit into the ground
        // and also meets the coins, which span 55 to 65.
        penguinObject->transform()->SetPosition({0, 39, 0});
        penguin->flyingVelocity = {-1000, 0};
        // Put back to a full second before each update of 1/60 s, so the cool-down cannot run out
        // however many frames are run.
        penguin->timeBeforeNextGroundCollision = 1.0f;
        penguin->UpdateFlyingCharacter(1.0f / 60.0f);
    };
    // Buffers that grow once do so here, which keeps their allocations out of the per-frame count.
    for (int i = 0; i < 100; ++i) frame();
    benchsupport::RunFramesCountingAllocations(state, frame);
}
BENCHMARK(BM_FlightFrameAgainstGroundAndFiftyColliders);

void BM_FlightFrameWithForecastTrailAndSquash(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine eng;
    engine::LayerMask::SetLayerName(8, "FlyingCharacter");
    auto* sealObject = engine::GameObject::Create("Seal");
    // The seal spans x = -25 to -15 and the capsule starts at -20 to 20, so the two overlap from
    // the start of each frame.
    sealObject->transform()->SetPosition({-20, 50, 0});
    sealObject->AddComponent<engine::BoxCollider2D>()->SetSize({10, 10});
    auto* seal = sealObject->AddComponent<PassThrough>();
    seal->type = CollidableType::Seal;
    // Must match squash.scalingType below, the only entry the helper is given.
    seal->scalingType = ScalingType::YSquash;

    FlyingCharacter* penguin = MakeFlyingPenguin();
    auto* helper = penguin->gameObject()->AddComponent<ScaleCharacterHelper>();
    ScalingInfo squash;
    squash.scalingType = ScalingType::YSquash;
    squash.scaleTime = 0.1f;
    squash.scaleIdleTime = 0.05f;
    squash.xSpeedInfo = {{}, 0.0f, 0.3f, 0.0f, 3000.0f};
    squash.ySpeedInfo = {{}, 0.0f, 0.3f, 0.0f, 3000.0f};
    helper->scalingInfos.push_back(squash);
    penguin->scaleCharacterHelper = helper;
    for (FlyingCharacterTrailType type : {FlyingCharacterTrailType::AirDefault, FlyingCharacterTrailType::AirSpeed}) {
        FlyingCharacterTrailInfo trail;
        trail.trailType = type;
        penguin->trailsHelper.trails.push_back(trail);
    }
    // Replaces the zero downward gravity set by MakeFlyingPenguin, so the penguin is initialised
    // again and its target speed and state are set anew. With 1000 of pull, a rise at 7000 lasts
    // 7000 / 1000 = 7 s and climbs about 24500 units.
    penguin->gravityAccelerationUpMoving = -1000;
    penguin->gravityAccelerationDownMoving = -1500;
    penguin->InitFlyingCharacter(false);
    penguin->targetMaxXVelocity = -2000;
    penguin->SetCurrentFlyingCharacterState(FlyingCharacterState::Flying);
    engine::GameObject* penguinObject = penguin->gameObject();

    // Rising at 7000: about 7 s up and 5 s down, a forecast of over 100 points.
    auto frame = [&] {
        // Without this the penguin would move past the seal within a few frames and the contact
        // work would no longer be measured.
        penguinObject->transform()->SetPosition({0, 50, 0});
        penguin->flyingVelocity = {-1000, 7000};
        penguin->UpdateFlyingCharacter(1.0f / 60.0f);
    };
    for (int i = 0; i < 100; ++i) frame();
    benchsupport::RunFramesCountingAllocations(state, frame);
    // Read after the last frame as a check on the scene: a small number here means the long
    // forecast was not part of the timing.
    state.counters["forecast points"] = static_cast<double>(penguin->PredictedCharacterPositions().size());
}
BENCHMARK(BM_FlightFrameWithForecastTrailAndSquash);

// The stored set of five, in progress, with goals no frame reaches.
MissionsManager* MakeMissions() {
    // Three matches equal the minMatchesForDailyMissions set below; keep the two in step.
    engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>()->SetMatchesCount(3);
    const MissionType types[] = {MissionType::Marathon, MissionType::SealHunt, MissionType::WalrusesHunt,
                                 MissionType::PenguinHunt, MissionType::Combinator};
    CustomPrefs::SetString("active_missions_list", "[1,2,3,9,26]");
    engine::GameObject* go = engine::GameObject::Create("Missions");
    // The object stays inactive until the generator, the threshold, the stored states and all five
    // missions are set, so the manager becomes active with a complete list.
    go->SetActive(false);
    auto* manager = go->AddComponent<MissionsManager>();
    manager->missionGenerator = go->AddComponent<MissionGenerator>();
    manager->minMatchesForDailyMissions = 3;
    for (MissionType t : types) {
        CustomPrefs::SetInt("mission_progress_state_" + engine::EnumToString(t), 2);
        auto* m = engine::GameObject::Create(engine::EnumToString(t))->AddComponent<MissionQuantitative>();
        m->missionType = t;
        m->missionRewardType = MissionRewardType::Coin;
        m->neededValueType = MissionValueType::FixedValue;
        // Marathon gains 16 a frame, so reaching this goal would take about 62 billion frames.
        m->neededFixedValue = 1e12f;
        manager->allMissions.emplace_back(m);
    }
    go->SetActive(true);
    return manager;
}

void BM_FlightFrameWithMissions(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine eng;
    // Ties engine time to the frame count: the once-a-second tick then falls about every 60
    // frames, however fast the machine runs them.
    eng.SetFixedStep(1.0 / 60.0);
    engine::LayerMask::SetLayerName(8, "FlyingCharacter");
    LevelSettings::Instance().groundMaxResultVelocityQuorrintMode = {100000, 100000};
    MissionsManager* missions = MakeMissions();

    auto* sealObject = engine::GameObject::Create("Seal");
    sealObject->transform()->SetPosition({-20, 50, 0});
    sealObject->AddComponent<engine::BoxCollider2D>()->SetSize({10, 10});
    auto* seal = sealObject->AddComponent<PassThrough>();
    seal->type = CollidableType::Seal;
    seal->isNextCollideAvailable = true;

    FlyingCharacter* penguin = MakeFlyingPenguin();
    engine::GameObject* penguinObject = penguin->gameObject();

    auto frame = [&] {
        penguinObject->transform()->SetPosition({0, 50, 0});
        penguin->flyingVelocity = {-1000, 0};
        penguin->UpdateFlyingCharacter(1.0f / 60.0f);
        // The scene has no Level, so the frame adds the distance itself; 16 is close to the 16.7
        // units covered in 1/60 s at 1000 a second.
        missions->AddMissionProgress(MissionType::Marathon, 16.0f);
        eng.RunFrame();  // the missions' tick, once a second
    };
    // 200 frames are a little over three seconds of engine time, so the missions' tick has also
    // run about three times before counting starts.
    for (int i = 0; i < 200; ++i) frame();
    benchsupport::RunFramesCountingAllocations(state, frame);
}
BENCHMARK(BM_FlightFrameWithMissions);

}  // namespace

BENCHMARK_MAIN();
