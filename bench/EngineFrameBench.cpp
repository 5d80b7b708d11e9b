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
    e.RunFrames(2);
    for (auto _ : state) e.RunFrame();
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
        ev.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EventWith100Handlers);

}  // namespace

BENCHMARK_MAIN();
