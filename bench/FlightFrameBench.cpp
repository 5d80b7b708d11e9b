// One flying frame of the penguin: its capsule cast against the ground and 50
// letting-through colliders, the hits resolved and the exits checked, with
// the heap allocations each warm frame makes (counted by replacing the global new).
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "flight/CollidableObject.h"
#include "flight/FlyingCharacter.h"
#include "flight/Ground.h"
#include "flight/LevelSettings.h"
#include "platform/Engine.h"
#include "platform/core/LayerMask.h"

namespace {

class PassThrough : public CollidableObject {
public:
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 v, float& d, engine::Vector2) override {
        d = -1.0f;
        return v;
    }
};

void BM_FlightFrameAgainstGroundAndFiftyColliders(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine eng;
    engine::LayerMask::SetLayerName(8, "FlyingCharacter");
    LevelSettings::Instance().groundMaxResultVelocityQuorrintMode = {100000, 100000};

    auto* groundObject = engine::GameObject::Create("Ground");
    groundObject->transform()->SetPosition({0, -500, 0});
    groundObject->AddComponent<engine::BoxCollider2D>()->SetSize({1000000, 1000});
    groundObject->AddComponent<Ground>()->type = CollidableType::Ground;
    for (int i = 0; i < 50; ++i) {
        auto* go = engine::GameObject::Create("Coin");
        go->transform()->SetPosition({-5.0f * static_cast<float>(i), 60, 0});
        go->AddComponent<engine::BoxCollider2D>()->SetSize({10, 10});
        auto* coin = go->AddComponent<PassThrough>();
        coin->type = CollidableType::Coin;
        coin->isNextCollideAvailable = true;
    }

    auto* penguinObject = engine::GameObject::Create("Penguin");
    auto* body = engine::GameObject::Create("Collider");
    body->SetLayer(8);
    body->transform()->SetParent(penguinObject->transform(), false);
    auto* capsule = body->AddComponent<engine::CapsuleCollider2D>();
    capsule->SetSize({40, 80});
    auto* penguin = penguinObject->AddComponent<FlyingCharacter>();
    penguin->characterCollider = capsule;
    penguin->gravityAccelerationDownMoving = 0;
    penguin->InitFlyingCharacter(false);
    penguin->targetMaxXVelocity = -2000;
    penguin->SetCurrentFlyingCharacterState(FlyingCharacterState::Flying);

    // The penguin skims the ground line; the ground's contact falls in its cool-down.
    auto frame = [&] {
        penguinObject->transform()->SetPosition({0, 39, 0});
        penguin->flyingVelocity = {-1000, 0};
        penguin->timeBeforeNextGroundCollision = 1.0f;
        penguin->UpdateFlyingCharacter(1.0f / 60.0f);
    };
    for (int i = 0; i < 100; ++i) frame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::g_allocations.load(std::memory_order_relaxed);
        frame();
        allocations += benchsupport::g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FlightFrameAgainstGroundAndFiftyColliders);

}  // namespace

BENCHMARK_MAIN();
