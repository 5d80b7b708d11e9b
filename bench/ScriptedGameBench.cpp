// The whole game headless on the real assets: start-up to the menu, one
// scripted run's game time against the wall clock, each run's game time
// against the process's CPU time, and the resident memory after twenty runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/ScriptedPlayer.h"
#include "flight/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "screens/GUIScreen.h"
#include "screens/GUIScreenManager.h"

namespace {

std::FILE* Null() {
    static std::FILE* null = std::fopen("/dev/null", "w");
    return null;
}

// A fresh process-like world: statics reset, settings in memory, a quiet log.
void FreshWorld(std::uint32_t seed) {
    engine::StaticState::ResetAll();
    engine::PlayerPrefs::SetInMemory(true);
    engine::Random::InitState(seed);
    engine::Debug::SetPrintToStderr(false);
    ScriptedPlayer::UseRepeatableClock();
}

// The first screen is up: the menu, or on a fresh install the run screen of the hit tutorial.
bool FirstScreenShown() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    GameManager* shell = GameManager::InstanceIfExist();
    if (!screens || !shell || !shell->IsApplicationStarted()) return false;
    for (GUIScreenType type : {GUIScreenType::Menu, GUIScreenType::Game}) {
        GUIScreen* screen = screens->ScreenByType<GUIScreen>(type);
        if (screen && screen->gameObject()->activeInHierarchy()) return true;
    }
    return false;
}

void BM_HeadlessStartToMenu(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshWorld(1);
        state.ResumeTiming();
        {
            engine::Engine e;
            GameScene scene;
            scene.Load();
            int frames = 0;
            while (!FirstScreenShown() && frames < 600) {
                e.RunFrame();
                ++frames;
            }
            state.counters["frames"] = frames;
            state.PauseTiming();
            e.Quit();
        }
        engine::StaticState::ResetAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessStartToMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

// Game seconds per wall second of one scripted run after start-up: the
// first run of a session (which also makes the results screen, its popups
// and the effects the run shows for the first time), and the runs after it.
void BM_ScriptedRunAgainstWallTime(benchmark::State& state) {
    double firstGame = 0.0, firstWall = 0.0, laterGame = 0.0, laterWall = 0.0;
    auto play = [](engine::Engine& e, int runs, double& game, double& wall) {
        ScriptedPlayer::Options options;
        options.runs = runs;
        options.seed = 7;
        ScriptedPlayer player(options);
        const auto start = std::chrono::steady_clock::now();
        player.Play(e, Null());
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& run : player.Records()) game += run.gameSeconds;
    };
    for (auto _ : state) {
        FreshWorld(7);
        {
            engine::Engine e;
            GameScene scene;
            scene.Load();
            // Start-up has its own benchmark: the clock starts at the first screen.
            for (int frames = 0; !FirstScreenShown() && frames < 600; ++frames) e.RunFrame();
            play(e, 1, firstGame, firstWall);
            play(e, 3, laterGame, laterWall);
            e.Quit();
        }
        engine::StaticState::ResetAll();
    }
    state.counters["game_s_per_wall_s"] = firstWall > 0.0 ? firstGame / firstWall : 0.0;
    state.counters["later_runs_game_s_per_wall_s"] = laterWall > 0.0 ? laterGame / laterWall : 0.0;
}
BENCHMARK(BM_ScriptedRunAgainstWallTime)->Unit(benchmark::kMillisecond)->Iterations(3);

// CPU time of every thread of the process, as `time` counts it (the start's workers included).
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Game seconds per CPU second of each run of `game --headless --runs 20 --seed 1`,
// the first timed from the scene's load (the start and every first load in it)
// and each later one from the end of the run before (its menu visit included).
void BM_ScriptedRunsAgainstCpuTime(benchmark::State& state) {
    constexpr int kRuns = 20;
    std::vector<double> ratios;
    for (auto _ : state) {
        FreshWorld(1);
        {
            const double cpuAtStart = ProcessCpuSeconds();
            engine::Engine e;
            GameScene scene;
            scene.Load();
            ScriptedPlayer::Options options;
            options.runs = kRuns;
            options.seed = 1;
            ScriptedPlayer* player = nullptr;
            std::size_t ended = 0;
            double lastCpu = cpuAtStart, lastGame = 0.0;
            options.afterFrame = [&] {
                if (player->Records().size() == ended) return;
                ended = player->Records().size();
                const double cpu = ProcessCpuSeconds(), game = engine::Time::time();
                ratios.push_back(cpu > lastCpu ? (game - lastGame) / (cpu - lastCpu) : 0.0);
                lastCpu = cpu;
                lastGame = game;
            };
            ScriptedPlayer playing(options);
            player = &playing;
            const int code = playing.Play(e, Null());
            if (code != 0) state.SkipWithError("a scripted run did not end");
            e.Quit();
        }
        engine::StaticState::ResetAll();
    }
    if (ratios.empty()) return;
    // Every iteration's first run: the lowest of them, as the budget holds for each.
    double first = ratios.front();
    for (std::size_t i = 0; i < ratios.size(); i += kRuns) first = std::min(first, ratios[i]);
    state.counters["first_run_game_s_per_cpu_s"] = first;
    state.counters["lowest_run_game_s_per_cpu_s"] = *std::min_element(ratios.begin(), ratios.end());
}
BENCHMARK(BM_ScriptedRunsAgainstCpuTime)->Unit(benchmark::kMillisecond)->Iterations(3);

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_ResidentAfterTwentyRuns(benchmark::State& state) {
    for (auto _ : state) {
        FreshWorld(3);
        engine::Engine e;
        GameScene scene;
        scene.Load();
        ScriptedPlayer::Options options;
        options.runs = 20;
        options.seed = 3;
        ScriptedPlayer player(options);
        const int code = player.Play(e, Null());
        state.counters["resident_MB"] = ResidentMegabytes();
        state.counters["ended_runs"] = static_cast<double>(player.Records().size());
        state.counters["exit"] = code;
        e.Quit();
    }
    engine::StaticState::ResetAll();
}
BENCHMARK(BM_ResidentAfterTwentyRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
