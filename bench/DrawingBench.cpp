// Drawing 2,000 sprites of one sheet off-screen and through the window's
// accelerated renderer (wall and CPU time per frame), and a
// text-sized mesh (200 glyph quads) committed again every frame once warm,
// with the heap allocations each makes (counted by replacing the global new).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "AllocationCount.h"
#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/Mesh.h"
#include "platform/render/BandWorkers.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/Window.h"
#include "platform/sprites/Sprite.h"

// For sanitizer builds: the desktop's message bus library, which SDL's video
// starts, keeps one buffer that no pointer of its own leads to.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// A data folder with a 256 x 256 sheet of 16 sprites.
std::string WriteSheet() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("penguin-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites");
    engine::Image sheet(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            sheet.SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 128, 255});
        }
    }
    engine::ImageCodec::SavePng(sheet, (dir / "sprites" / "sheet.png").string());
    std::ofstream json(dir / "sprites" / "bench.json");
    json << R"({"texture": {"name": "sheet.png", "size": [256, 256]}, "sprites": [)";
    for (int i = 0; i < 16; ++i) {
        json << (i ? "," : "") << R"({"name": "s)" << i << R"(", "size": [48, 48], "uv": [)" << (i % 4) * 0.25 << ", "
             << (i / 4) * 0.25 << ", 0.25, 0.25]}";
    }
    json << "]}";
    return dir.string();
}

// 2,000 sprites of the sheet over a 1280 x 720 screen, and their camera.
void Make2000Sprites() {
    engine::Screen::SetResolution(1280, 720);
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->orthographicSize = 360;
    auto collection = engine::SpriteCollectionData::Load("bench");
    for (int i = 0; i < 2000; ++i) {
        auto* s = engine::GameObject::Create("s")->AddComponent<engine::Sprite>();
        s->SetSprite(collection, i % 16);
        s->transform()->SetPosition({static_cast<float>((i * 37) % 1200 - 600),
                                     static_cast<float>((i * 53) % 680 - 340), static_cast<float>(i % 7)});
        s->SetSortingOrder(i % 5);
    }
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Warm frames of a back end: time per frame, heap allocations per frame,
// and the CPU time of every thread a frame (the picture's rows can be
// shared out among several; the CPU column is the calling thread's alone).
void RunFrames(benchmark::State& state, engine::SdlRenderBackend& backend) {
    backend.RenderFrame();
    backend.RenderFrame();
    long before = benchsupport::g_allocations.load();
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) backend.RenderFrame();
    state.counters["cpu_ms_all_threads/frame"] =
        benchmark::Counter((ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations()));
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(benchsupport::g_allocations.load() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 2000);
}

// 2,000 sprites of one sheet, drawn by `threads` threads sharing the rows.
void Draw2000SpritesOfOneSheet(benchmark::State& state, int threads) {
    engine::StaticState::ResetAll();
    const std::string dir = WriteSheet();
    engine::Application::SetDataPath(dir);
    engine::Engine e;
    Make2000Sprites();
    engine::SdlRenderBackend backend(1280, 720);
    if (threads > 1) backend.SetDrawThreads(threads);
    RunFrames(state, backend);
    std::filesystem::remove_all(dir);
}

void BM_Draw2000SpritesOfOneSheet(benchmark::State& state) { Draw2000SpritesOfOneSheet(state, 1); }
BENCHMARK(BM_Draw2000SpritesOfOneSheet)->Unit(benchmark::kMillisecond);

// The same with the rows shared out among threads (at most eight).
void BM_Draw2000SpritesOfOneSheetOnThreads(benchmark::State& state) {
    Draw2000SpritesOfOneSheet(state, engine::BandWorkers::DefaultThreads());
}
BENCHMARK(BM_Draw2000SpritesOfOneSheetOnThreads)->Unit(benchmark::kMillisecond);

// The same through the window's accelerated renderer (needs a display with
// GL, e.g. a virtual one); skipped where there is none.
void BM_Draw2000SpritesOfOneSheetInAWindow(benchmark::State& state) {
    engine::StaticState::ResetAll();
    std::string why;
    if (!engine::Window::DisplayAvailable(&why)) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    const std::string dir = WriteSheet();
    engine::Application::SetDataPath(dir);
    // By name: the game itself leaves a GL that rasterises on the CPU.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    {
        auto window = engine::Window::Open("drawing bench", 1280, 720);
        engine::Engine e;
        Make2000Sprites();
        engine::SdlRenderBackend backend;
        if (window) backend.SetWindow(window.get());
        if (!window || !backend.accelerated()) {
            state.SkipWithError("no accelerated renderer on this display");
        } else {
            state.SetLabel(backend.rendererName());
            RunFrames(state, backend);
        }
        backend.SetWindow(nullptr);
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Draw2000SpritesOfOneSheetInAWindow)->Unit(benchmark::kMillisecond);

// The commit a text mesh makes each frame: positions, UVs and colours of
// 200 glyph slots rewritten into arrays that already have their size; the
// triangles only on the first commit. It runs in the pre-render phase of a
// headless frame, as the toolkit's queued commits do.
void BM_MeshRecommitOf200Glyphs(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    auto mesh = engine::Mesh::Create();
    constexpr int kGlyphs = 200;
    std::vector<engine::Vector3> pos(kGlyphs * 4);
    std::vector<engine::Vector2> uv(kGlyphs * 4);
    std::vector<engine::Color32> colors(kGlyphs * 4, engine::Color32(255, 255, 255, 255));
    std::vector<int> triangles;
    for (int t = 0; t < kGlyphs; ++t) {
        for (int k : {0, 1, 3, 2, 0, 3}) triangles.push_back(t * 4 + k);
    }
    int frame = 0;
    bool indexed = false;
    e.AddFrameHook(engine::FramePhase::PreRender, [&] {
        const float shift = static_cast<float>(frame++ % 10);
        for (int t = 0; t < kGlyphs; ++t) {
            const float x = static_cast<float>(t) * 12.0f + shift;
            pos[t * 4 + 0] = {x, 0, 0};
            pos[t * 4 + 1] = {x + 10, 0, 0};
            pos[t * 4 + 2] = {x, -16, 0};
            pos[t * 4 + 3] = {x + 10, -16, 0};
            for (int k = 0; k < 4; ++k) uv[t * 4 + k] = {(k & 1) * 0.1f, (k >> 1) * 0.1f};
        }
        mesh->SetVertices(pos);
        mesh->SetUV(uv);
        mesh->SetColors32(colors);
        if (!indexed) indexed = mesh->SetTriangles(triangles);
        mesh->RecalculateBounds();
    });
    e.RunFrames(3);
    long before = benchsupport::g_allocations.load();
    for (auto _ : state) e.RunFrame();
    state.counters["allocs/commit"] = benchmark::Counter(
        static_cast<double>(benchsupport::g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MeshRecommitOf200Glyphs);

}  // namespace

BENCHMARK_MAIN();
