// The game in a window on the real assets, driven by the scripted player:
// frames a second and the 99th-percentile frame time of each screen (the
// start's splash over the first screen, the menu, the flight, the results
// with the league map). At 1920 x 1080 as the game chooses its renderer and
// through GL by name, and with the software renderer forced at 1280 x 720
// and at 1920 x 1080. Frames run
// back to back on fixed steps, so the figures are the frame's own cost, not
// the pacer's. Needs a display big enough
// for the window (tools/bench-window.sh runs it under a virtual one);
// skipped without.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/ScriptedPlayer.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/Engine.h"
#include "platform/camera/Screen.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/BandWorkers.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/Window.h"
#include "screens/GUIScreen.h"
#include "screens/GUIScreenManager.h"
#include "screens/LoaderScreen.h"

// For sanitizer builds: the desktop's message bus library, which SDL's video
// starts, keeps one buffer that no pointer of its own leads to.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

std::FILE* Null() {
    static std::FILE* null = std::fopen("/dev/null", "w");
    return null;
}

bool Shown(GUIScreenType type) {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    GUIScreen* screen = screens ? screens->ScreenByType<GUIScreen>(type) : nullptr;
    return screen && screen->gameObject()->activeInHierarchy();
}

// Whether the start's splash still stands over the screens (it fades once
// the first screen has been shown a while).
bool SplashShown() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    return screens && screens->loaderScreen && screens->loaderScreen->IsShowing();
}

// The screen a frame showed, by what the player sees.
const char* ScreenOfFrame() {
    if (SplashShown()) return "splash";
    if (Shown(GUIScreenType::LeaderBoard)) return "results";
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    const LevelState state = level ? level->CurrentLevelState() : LevelState::None;
    if (state == LevelState::WaitingKick || state == LevelState::Flying || state == LevelState::Finish) return "flight";
    if (Shown(GUIScreenType::Menu)) return "menu";
    return "other";
}

// `driver`: the renderer asked for by name, or null for the game's own
// choice; `threads`: those drawing the software picture, 0 for the back
// end's own choice.
void PlayInWindow(benchmark::State& state, int width, int height, const char* driver, int threads = 0) {
    std::string why;
    if (!engine::Window::DisplayAvailable(&why)) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    if (driver) SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    std::map<std::string, std::vector<double>> frameMs;
    std::string renderer;
    for (auto _ : state) {
        engine::StaticState::ResetAll();
        engine::PlayerPrefs::SetInMemory(true);
        engine::Random::InitState(5);
        engine::Debug::SetPrintToStderr(false);
        ScriptedPlayer::UseRepeatableClock();
        engine::Screen::SetResolution(width, height);
        auto window = engine::Window::Open("window game bench", width, height);
        if (!window || window->width() != width || window->height() != height) {
            state.SkipWithError("the display cannot hold the window at full size");
            break;
        }
        {
            engine::Engine e;
            auto backend = std::make_shared<engine::SdlRenderBackend>();
            backend->SetWindow(window.get());
            if (threads > 0) backend->SetDrawThreads(threads);
            renderer = backend->rendererName();
            engine::RenderBackend::SetCurrent(backend);
            GameScene scene;
            scene.Load();
            GameScene::DecodeSheetsAhead();
            auto last = std::chrono::steady_clock::now();
            auto measure = [&](const char* screen) {
                window->PollEvents();
                const auto now = std::chrono::steady_clock::now();
                frameMs[screen ? screen : ScreenOfFrame()].push_back(
                    std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
            };
            // Start-up, then the first screen (the menu, or on a fresh install
            // the story over the start background) under the splash until it
            // has faded, then 300 frames of it before the player taps on.
            for (int frames = 0; frames < 600 && !Shown(GUIScreenType::Menu) && !Shown(GUIScreenType::Game); ++frames)
                e.RunFrame();
            last = std::chrono::steady_clock::now();
            for (int frames = 0, shown = 0; shown < 300 && frames < 1200; ++frames) {
                e.RunFrame();
                const bool splash = SplashShown();
                measure(splash ? "splash" : "menu");
                shown += splash ? 0 : 1;
            }
            ScriptedPlayer::Options options;
            options.runs = 2;
            options.seed = 5;
            options.afterFrame = [&] { measure(nullptr); };
            ScriptedPlayer(options).Play(e, Null());
            e.Quit();
            engine::RenderBackend::SetCurrent(nullptr);
            backend.reset();
        }
        window.reset();
        engine::StaticState::ResetAll();
    }
    if (driver) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    state.SetLabel(renderer);
    for (auto& [screen, ms] : frameMs) {
        if (screen == "other" || ms.empty()) continue;
        double total = 0;
        for (double m : ms) total += m;
        std::sort(ms.begin(), ms.end());
        const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters[screen + "_fps"] = total > 0 ? 1000.0 * static_cast<double>(ms.size()) / total : 0.0;
        state.counters[screen + "_p99_ms"] = p99;
        state.counters[screen + "_frames"] = static_cast<double>(ms.size());
    }
}

// The game's own choice at the window's usual size.
void BM_GameInWindow1920x1080(benchmark::State& state) { PlayInWindow(state, 1920, 1080, nullptr); }
BENCHMARK(BM_GameInWindow1920x1080)->Unit(benchmark::kMillisecond)->Iterations(1);

// GL by name, also where it rasterises on the CPU.
void BM_GameInWindowAccelerated1920x1080(benchmark::State& state) { PlayInWindow(state, 1920, 1080, "opengl"); }
BENCHMARK(BM_GameInWindowAccelerated1920x1080)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GameInWindowSoftware1280x720(benchmark::State& state) { PlayInWindow(state, 1280, 720, "software"); }
BENCHMARK(BM_GameInWindowSoftware1280x720)->Unit(benchmark::kMillisecond)->Iterations(1);

// The software path at the accelerated one's size, to compare them.
void BM_GameInWindowSoftware1920x1080(benchmark::State& state) { PlayInWindow(state, 1920, 1080, "software"); }
BENCHMARK(BM_GameInWindowSoftware1920x1080)->Unit(benchmark::kMillisecond)->Iterations(1);

// The software path with its picture's rows shared out among threads.
void BM_GameInWindowSoftwareOnThreads1920x1080(benchmark::State& state) {
    PlayInWindow(state, 1920, 1080, "software", engine::BandWorkers::DefaultThreads());
}
BENCHMARK(BM_GameInWindowSoftwareOnThreads1920x1080)->Unit(benchmark::kMillisecond)->Iterations(1);

// Showing one software picture in the window: the copy into the window's
// surface (red and blue swapped) and the surface's update.
void BM_PresentInWindow1920x1080(benchmark::State& state) {
    engine::StaticState::ResetAll();
    std::string why;
    if (!engine::Window::DisplayAvailable(&why)) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    {
        auto window = engine::Window::Open("present bench", 1920, 1080);
        SDL_Surface* frame =
            window ? SDL_CreateRGBSurfaceWithFormat(0, window->width(), window->height(), 32, SDL_PIXELFORMAT_RGBA32)
                   : nullptr;
        if (!frame) {
            state.SkipWithError("no window or picture");
        } else {
            auto* pixels = static_cast<Uint8*>(frame->pixels);
            for (int i = 0; i < frame->h * frame->pitch; ++i) pixels[i] = static_cast<Uint8>(i * 7);
            window->Present(frame);
            for (auto _ : state) window->Present(frame);
            state.SetBytesProcessed(state.iterations() * frame->h * frame->pitch);
        }
        SDL_FreeSurface(frame);
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
}
BENCHMARK(BM_PresentInWindow1920x1080)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
