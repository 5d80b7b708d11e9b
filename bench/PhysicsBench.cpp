#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCount.h"
#include "platform/Engine.h"
#include "platform/physics/Physics2D.h"

namespace {

using namespace engine;

// A course of 200 obstacles of every kind, 150 units apart along negative
// x, each under a pooled parent as the course generator places them.
std::vector<GameObject*> BuildCourse(Transform* root) {
    std::vector<GameObject*> items;
    for (int i = 0; i < 200; ++i) {
        auto* holder = GameObject::Create("Obstacle");
        holder->transform()->SetParent(root, false);
        holder->transform()->SetLocalPosition({-150.0f * static_cast<float>(i), 0, 0});
        auto* body = GameObject::Create("Body");
        body->transform()->SetParent(holder->transform(), false);
        body->transform()->SetLocalPosition({0, 40, 0});
        switch (i % 4) {
            case 0:
                body->AddComponent<BoxCollider2D>()->SetSize({60, 80});
                break;
            case 1:
                body->AddComponent<CircleCollider2D>()->SetRadius(35);
                break;
            case 2:
                body->AddComponent<CapsuleCollider2D>()->SetSize({40, 90});
                break;
            default:
                body->AddComponent<PolygonCollider2D>()->SetPoints(
                    {{-40, -40}, {40, -40}, {40, 40}, {0, 0}, {-40, 40}});
                break;
        }
        items.push_back(holder);
    }
    return items;
}

// The penguin's cast: a 40 x 80 capsule moving 30 units in a frame, near
// the start of the course so a few obstacles are within reach.
void BM_CapsuleCastAmong200(benchmark::State& state) {
    StaticState::ResetAll();
    Engine e;
    auto* root = GameObject::Create("Course");
    BuildCourse(root->transform());
    auto* ground = GameObject::Create("Ground")->AddComponent<EdgeCollider2D>();
    ground->SetPoints({{-40000, 0}, {1000, 0}});
    std::array<RaycastHit2D, 20> hits;
    Vector2 origin{-2960, 60};
    int found = 0;
    long before = 0;

    for (auto _ : state) {
        if (before == 0) before = benchsupport::g_allocations.load();
        found = Physics2D::CapsuleCast(origin, {40, 80}, CapsuleDirection2D::Vertical, 0, {-1, -0.3f}, 30, hits);
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = found;
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(benchsupport::g_allocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CapsuleCastAmong200);

// A frame of the course: every obstacle moves (as the parallax shifts it),
// then one cast brings all 200 colliders up to date and runs.
void BM_Keep200MovingCollidersInStep(benchmark::State& state) {
    StaticState::ResetAll();
    Engine e;
    auto* root = GameObject::Create("Course");
    std::vector<GameObject*> items = BuildCourse(root->transform());
    std::array<RaycastHit2D, 20> hits;
    float step = 0.0f;
    long before = 0;
    for (auto _ : state) {
        if (before == 0) before = benchsupport::g_allocations.load();
        step += 1.0f;
        for (GameObject* item : items) item->transform()->Translate({1.5f, 0, 0});
        int n =
            Physics2D::CapsuleCast({-2960 + step, 60}, {40, 80}, CapsuleDirection2D::Vertical, 0, {-1, 0}, 30, hits);
        benchmark::DoNotOptimize(n);
    }
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(benchsupport::g_allocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Keep200MovingCollidersInStep);

// The same with nothing moving: the cost of checking 200 poses per query.
void BM_SyncOf200StillColliders(benchmark::State& state) {
    StaticState::ResetAll();
    Engine e;
    auto* root = GameObject::Create("Course");
    BuildCourse(root->transform());
    for (auto _ : state) Physics2D::SyncTransforms();
}
BENCHMARK(BM_SyncOf200StillColliders);

}  // namespace

BENCHMARK_MAIN();
