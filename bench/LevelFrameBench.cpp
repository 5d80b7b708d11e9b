// The run's frame in flight with the shell driving it: the penguin moving on,
// the distance counted, stored dead penguins far ahead checked for reach,
// and the heap allocations each warm frame makes.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "progression/StatisticsManager.h"

namespace {

// Steps LevelsManager by hand at a fixed 1/60 s, with the penguin moved by the benchmark itself
// instead of by its own flight code. The scene is a shell, a level and its two characters, and the
// stored places are written before the level is initialised. After a warm-up the loop is timed and
// the allocation count is taken as a difference.
constexpr float kStep = 1.0f / 60.0f;

void BM_LevelFlightFrame(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
    engine::GameObject::Create("Shell")->AddComponent<GameManager>();
    auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
    // Five places lying far beyond any distance this run reaches.
    CustomPrefs::SetString("dead_characters", R"([{"xPosition":-9000000,"animationName":"a","skinName":""},)"
                                              R"({"xPosition":-9100000,"animationName":"b","skinName":""},)"
                                              R"({"xPosition":-9200000,"animationName":"c","skinName":""},)"
                                              R"({"xPosition":-9300000,"animationName":"d","skinName":""},)"
                                              R"({"xPosition":-9400000,"animationName":"e","skinName":""}])");
    Level* level = engine::GameObject::Create("Level")->AddComponent<Level>();
    level->InitLevel();
    // The level gets both characters, and the manager gets the level, before the state turns to
    // Flying.
    level->currentFlyingCharacter = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
    level->currentBeatingCharacter = engine::GameObject::Create("Bear")->AddComponent<BeatingCharacter>();
    levels->currentLevel = level;
    level->SetCurrentLevelState(LevelState::Flying);
    // One whole engine frame runs before timing; after it only UpdateLevelsManager is called, so
    // the rest of the engine's frame is not measured.
    e.RunFrames(1);
    engine::Transform* penguin = level->currentFlyingCharacter->transform();
    auto frame = [&] {
        engine::Vector3 p = penguin->position();
        // Flight goes toward negative x, about 0.83 units a frame. The warm-up covers some 500
        // units, while the nearest stored place, at -9000000, is over ten million frames away.
        p.x -= 50.0f * kStep;
        penguin->SetPosition(p);
        levels->UpdateLevelsManager(kStep);
    };
    for (int i = 0; i < 600; ++i) frame();
    // Read after the warm-up, so the difference below holds only the timed frames' allocations.
    const long before = benchsupport::g_allocations.load();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(benchsupport::g_allocations.load() - before) / static_cast<double>(state.iterations()));
    // Five here shows that no stored place was used up and each frame still had the full list to
    // check.
    state.counters["places left"] = static_cast<double>(level->CurrentDeadCharacterSettings().size());
}
BENCHMARK(BM_LevelFlightFrame);

}  // namespace

BENCHMARK_MAIN();
