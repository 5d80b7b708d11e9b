/*
 * Checks how the cost of ending many objects, routines or sprites grows with their number. Each
 * iteration builds n of them with the clock paused, times only their ending, then pauses again to
 * empty the scene, so every iteration starts from the same state. The two shared functions take
 * the way of ending as an argument, and the registrations at the end run each at three sizes and
 * fit the times to a straight line.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/sprites/Sprite.h"

namespace {

class Waiter : public engine::Component {
public:
    engine::Routine Wait() {
        // Never finishes by itself, so each routine is still waiting when its object is ended.
        for (;;) co_await engine::WaitForSeconds(1.0);
    }
};

enum class Ending { Deactivate, DestroyImmediate, DestroyThenFrame };

// n objects, each running a routine, are made (untimed) and then ended one
// at a time: the time should grow with n, not with n squared.
void EndObjectsWithRoutines(benchmark::State& state, Ending ending) {
    engine::StaticState::ResetAll();
    engine::Debug::SetPrintToStderr(false);
    engine::Engine e;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int i = 0; i < n; ++i) {
            auto* go = engine::GameObject::Create("o");
            auto* w = go->AddComponent<Waiter>();
            w->StartCoroutine(w->Wait());
            objects.push_back(go);
        }
        // An untimed frame between making and ending, so the timed part starts with objects that
        // have already been through a frame.
        e.RunFrame();
        state.ResumeTiming();
        for (auto* go : objects) {
            switch (ending) {
                case Ending::Deactivate:
                    go->SetActive(false);
                    break;
                case Ending::DestroyImmediate:
                    engine::Object::DestroyImmediate(go);
                    break;
                case Ending::DestroyThenFrame:
                    engine::Object::Destroy(go);
                    break;
            }
        }
        // Destroy leaves the removal to the frame, so the frame is timed too; without it only the
        // requests would be measured.
        if (ending == Ending::DestroyThenFrame) e.RunFrame();
        state.PauseTiming();
        // Deactivated objects still exist here. Unloading the scene and running a frame clears
        // them, or the next iteration would hold 2n objects. The pointers in the list are not used
        // again before it is cleared.
        e.UnloadScene();
        e.RunFrame();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_DeactivateObjectsWithRoutines(benchmark::State& state) { EndObjectsWithRoutines(state, Ending::Deactivate); }
void BM_DestroyImmediateObjectsWithRoutines(benchmark::State& state) {
    EndObjectsWithRoutines(state, Ending::DestroyImmediate);
}
void BM_DestroyObjectsWithRoutinesThenFrame(benchmark::State& state) {
    EndObjectsWithRoutines(state, Ending::DestroyThenFrame);
}

// n sprites on n objects, enabled and listed for drawing (untimed), then
// turned off one at a time, or destroyed: again n, not n squared.
void EndRenderers(benchmark::State& state, bool destroy) {
    engine::StaticState::ResetAll();
    engine::Debug::SetPrintToStderr(false);
    engine::Engine e;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Sprite*> renderers;
    for (auto _ : state) {
        state.PauseTiming();
        renderers.clear();
        for (int i = 0; i < n; ++i) {
            renderers.push_back(engine::GameObject::Create("s")->AddComponent<engine::Sprite>());
        }
        e.RunFrame();
        state.ResumeTiming();
        for (auto* r : renderers) {
            if (destroy) {
                // Takes the whole object with its sprite, while the other branch keeps both and
                // only turns the sprite off.
                engine::Object::DestroyImmediate(r->gameObject());
            } else {
                r->SetEnabled(false);
            }
        }
        // Inside the timed part, so any work that reading the list brings about is counted with
        // the endings.
        benchmark::DoNotOptimize(engine::Renderer::allRenderers().size());
        state.PauseTiming();
        e.UnloadScene();
        e.RunFrame();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_DisableRenderers(benchmark::State& state) { EndRenderers(state, false); }
void BM_DestroyImmediateRenderers(benchmark::State& state) { EndRenderers(state, true); }

// Each size doubles the last: linear cost doubles the time at each step, while quadratic cost
// would multiply it by four, or by 16 from 1000 to 4000. The fit needs the n given to
// SetComplexityN.
BENCHMARK(BM_DisableRenderers)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_DestroyImmediateRenderers)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_DeactivateObjectsWithRoutines)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_DestroyImmediateObjectsWithRoutines)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_DestroyObjectsWithRoutinesThenFrame)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
