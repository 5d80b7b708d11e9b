#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"

namespace {

// A leaf under a chain of turned, scaled parents, as a label deep in a
// screen's hierarchy stands.
engine::Transform* MakeChain(int depth) {
    engine::Transform* parent = nullptr;
    for (int i = 0; i < depth; ++i) {
        auto* t = engine::GameObject::Create("level")->transform();
        if (parent) t->SetParent(parent, false);
        t->SetLocalPosition({1.5f, -0.5f, 0});
        t->SetLocalEulerAngles({0, 0, 3.0f * static_cast<float>(i)});
        t->SetLocalScale({1.01f, 0.99f, 1});
        parent = t;
    }
    return parent;
}

// World position of the leaf read again and again with nothing moved: the
// kept value after a walk that only compares the chain's change ticks.
void BM_WorldPositionUnchangedChain(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Debug::SetPrintToStderr(false);
    engine::Engine e;
    engine::Transform* leaf = MakeChain(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(leaf->position());
}

// The root moves before each read: the chain is walked and the point turned
// through every level, as before anything was kept.
void BM_WorldPositionAfterTheRootMoved(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Debug::SetPrintToStderr(false);
    engine::Engine e;
    engine::Transform* leaf = MakeChain(static_cast<int>(state.range(0)));
    engine::Transform* root = leaf->root();
    float x = 0.0f;
    for (auto _ : state) {
        root->SetLocalPosition({x += 0.25f, 0, 0});
        benchmark::DoNotOptimize(leaf->position());
    }
}

class Idle : public engine::Component {
public:
    void Start() override {}
    void Update() override {}
};

// Frames over n components made and disabled before their Start (pooled
// objects waiting): the frame's call lists still pass them (not live), its
// starts no longer walk them every frame.
void BM_FrameWithDisabledComponentsWaitingToStart(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Debug::SetPrintToStderr(false);
    engine::Engine e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::Create("waiting")->AddComponent<Idle>()->SetEnabled(false);
    e.RunFrame();
    for (auto _ : state) e.RunFrame();
    state.SetComplexityN(n);
}

BENCHMARK(BM_WorldPositionUnchangedChain)->Arg(4)->Arg(12);
BENCHMARK(BM_WorldPositionAfterTheRootMoved)->Arg(4)->Arg(12);
BENCHMARK(BM_FrameWithDisabledComponentsWaitingToStart)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
