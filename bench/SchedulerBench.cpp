/*
 * Times one engine frame while the scheduler carries a large load of repeating method calls, each
 * bound to its own counter object.
 */
#include <benchmark/benchmark.h>

#include "framework/Scheduler.h"
#include "platform/Engine.h"

namespace {

struct Target {
    int calls = 0;
    void Hit() { ++calls; }
};

// One engine frame whose scheduler holds 10,000 live repeating tasks.
void BM_SchedulerStepWith10000Tasks(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Debug::SetPrintToStderr(false);
    engine::Engine e;
    auto* scheduler = Modules::General::Scheduler::Instance();
    // Sized once, since each action is bound to an element's address and growth would leave it
    // dangling.
    std::vector<Target> targets(10000);
    for (auto& t : targets) scheduler->ScheduleMethod(&t, engine::Action<>(&t, &Target::Hit), 0.5f, false);
    e.RunFrames(2);
    for (auto _ : state) e.RunFrame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SchedulerStepWith10000Tasks);

}  // namespace

BENCHMARK_MAIN();
