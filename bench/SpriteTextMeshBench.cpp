// Frames with one label of the game's default font: a counter whose number
// changes every frame (formatted, grouped and committed before rendering)
// and a label that stays still, with the heap allocations of a warm frame.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string_view>

#include "AllocationCount.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/Engine.h"

namespace {

SpriteTextMesh* MakeLabel() {
    engine::GameObject* go = engine::GameObject::Create("Counter");
    auto* label = go->AddComponent<SpriteTextMesh>();
    label->SetFont(engine::FontData::Get(engine::FontData::kDefaultFont, 32));
    label->SetMaxTextLength(400);
    return label;
}

std::string_view Number(char (&buffer)[32], long value) {
    char* end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

void Report(benchmark::State& state, long allocations) {
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_CounterLabelFrame(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    SpriteTextMesh* label = MakeLabel();
    char buffer[32];
    long value = 1000000;
    // Warm: the longest text the counter shows has been committed once.
    label->SetText(Number(buffer, 9999999));
    e.RunFrames(2);
    long allocations = 0;
    for (auto _ : state) {
        label->SetText(Number(buffer, ++value));
        const long before = benchsupport::g_allocations.load(std::memory_order_relaxed);
        e.RunFrame();
        allocations += benchsupport::g_allocations.load(std::memory_order_relaxed) - before;
    }
    Report(state, allocations);
}
BENCHMARK(BM_CounterLabelFrame);

void BM_StillLabelFrame(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    SpriteTextMesh* label = MakeLabel();
    label->SetText("Coins 1234567");
    e.RunFrames(2);
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::g_allocations.load(std::memory_order_relaxed);
        e.RunFrame();
        allocations += benchsupport::g_allocations.load(std::memory_order_relaxed) - before;
    }
    Report(state, allocations);
}
BENCHMARK(BM_StillLabelFrame);

void BM_EmptyFrame(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    e.RunFrames(2);
    for (auto _ : state) e.RunFrame();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
