/*
 * Times the engine's basic per-frame costs: a frame with many do-nothing components, a frame with
 * none, one event call and one transform query. The engine cases reset the static state before
 * making their own Engine, so nothing set up by an earlier case carries over.
 */
#include <benchmark/benchmark.h>

#include "platform/Engine.h"

namespace {

class Empty : public engine::Component {
public:
    void Update() override {}
};

void BM_FrameWith10000EmptyUpdates(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
    // Run untimed, so that work done once for new components stays out of the figure.
    e.RunFrames(2);
    for (auto _ : state) e.RunFrame();
    // Must match the number of objects made above, so that the rate reads as updates per second.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10000EmptyUpdates);

void BM_EmptyFrame(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    for (auto _ : state) e.RunFrame();
}
BENCHMARK(BM_EmptyFrame);

void BM_EventWith100Handlers(benchmark::State& state) {
    engine::Event<int> ev;
    int sum = 0;
    for (int i = 0; i < 100; ++i) ev += engine::Action<int>([&sum](int v) { sum += v; });
    for (auto _ : state) {
        // One call runs all 100 handlers, so sum grows by 100 an iteration.
        ev.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EventWith100Handlers);

// A sprite's world position and back through a turned four-deep parent
// chain, as the course's objects ask for theirs every frame.
void BM_WorldPositionThroughTurnedParents(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    engine::Transform* t = nullptr;
    for (int depth = 0; depth < 4; ++depth) {
        engine::GameObject* go = engine::GameObject::Create("o");
        go->transform()->SetParent(t);
        go->transform()->SetLocalPosition({1.0f, 2.0f, 0.0f});
        // Local turns of 0, 10, 20 and 30 degrees add up to 60 at the deepest transform, which is
        // the one measured.
        go->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 10.0f * static_cast<float>(depth)));
        t = go->transform();
    }
    for (auto _ : state) {
        engine::Vector3 p = t->position();
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(t->InverseTransformPoint(p));
    }
}
BENCHMARK(BM_WorldPositionThroughTurnedParents);

}  // namespace

BENCHMARK_MAIN();
