// Taking a copy out of a warm pool and giving it back, with the heap
// allocations each round makes (counted by replacing the global new), next
// to plain activation of the same copy.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCount.h"
#include "framework/pool/IPoolCallback.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolManager.h"
#include "platform/Engine.h"
#include "platform/pool/ObjectPoolController.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"

namespace {

using Modules::General::Obsolete::IPoolCallback;
using Modules::General::Obsolete::ObjectPool;
using Modules::General::Obsolete::PoolManager;

// A copy's part that resets itself in every callback, as obstacles do.
class BenchReset : public engine::Component, public IPoolCallback {
public:
    int uses = 0;
    void OnEnable() override { ++uses; }
    void OnDisable() override { --uses; }
    void OnCreateFromPool() override { ++uses; }
    void OnReturnToPool() override { --uses; }
    void OnPop() override {}
    void OnPush() override {}
};
ENGINE_REGISTER_COMPONENT(BenchReset);

// A root with two children, each with a resetting part.
std::unique_ptr<engine::Template> MakeTemplate(bool poolable) {
    nlohmann::json j = {
        {"components", nlohmann::json::array({{{"type", "BenchReset"}}})},
        {"children", nlohmann::json::array({{{"name", "A"}, {"components", {{{"type", "BenchReset"}}}}},
                                            {{"name", "B"}, {"components", {{{"type", "BenchReset"}}}}}})}};
    if (poolable) j["components"].push_back({{"type", "PoolableObject"}});
    return std::make_unique<engine::Template>(engine::Template::Parse(j, "Obstacle", "bench"));
}

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/round"] = benchmark::Counter(
        static_cast<double>(benchsupport::g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_FrameworkPoolPopPush(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    auto tmpl = MakeTemplate(false);
    ObjectPool* pool = PoolManager::Instance()->PoolForObject(tmpl.get());
    e.RunFrames(1);
    for (int i = 0; i < 4; ++i) pool->Push(pool->Pop());  // warm
    long before = benchsupport::g_allocations.load();
    for (auto _ : state) {
        engine::GameObject* copy = pool->Pop();
        pool->Push(copy);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameworkPoolPopPush);

void BM_EnginePoolInstantiateDestroy(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    auto tmpl = MakeTemplate(true);
    engine::ObjectPoolController::Preload(tmpl.get(), 1);
    for (int i = 0; i < 4; ++i) {
        engine::ObjectPoolController::Destroy(
            engine::ObjectPoolController::Instantiate(tmpl.get(), {}, engine::Quaternion::identity()));
    }
    long before = benchsupport::g_allocations.load();
    for (auto _ : state) {
        engine::GameObject* copy =
            engine::ObjectPoolController::Instantiate(tmpl.get(), {1, 2, 0}, engine::Quaternion::identity());
        engine::ObjectPoolController::Destroy(copy);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_EnginePoolInstantiateDestroy);

// The peer of both: switching the same copy off and on, which every round
// above does once. The pools' own share is the difference.
void BM_SwitchOffAndOn(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    auto tmpl = MakeTemplate(false);
    engine::GameObject* copy = engine::Instantiate(tmpl.get());
    long before = benchsupport::g_allocations.load();
    for (auto _ : state) {
        copy->SetActive(false);
        copy->SetActive(true);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SwitchOffAndOn);

}  // namespace

BENCHMARK_MAIN();
