// A log line on the frame: the shell's per-frame counter line as the game
// logs it (a listener that wants no trace and the log file open), and a
// problem for a listener that wants its stack, whose text is made on the
// log's writer thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"

namespace {

struct QuietLog {
    QuietLog() {
        engine::StaticState::ResetAll();
        engine::Debug::SetPrintToStderr(false);
        folder = std::filesystem::temp_directory_path() / "log-line-bench";
        engine::Debug::OpenLogFile(folder.string());
    }
    ~QuietLog() {
        engine::StaticState::ResetAll();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

void Ignore(engine::LogType, const std::string&, const std::string&, const engine::Object*) {}

void BM_PlainLineWithAListener(benchmark::State& state) {
    QuietLog log;
    engine::Debug::AddListener(&Ignore);
    engine::Debug::AddListener(&Ignore, engine::LogListenerThread::Logging, engine::StackTraces::Errors);
    int n = 0;
    for (auto _ : state) engine::Debug::Log(std::to_string(n++ % 300));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainLineWithAListener);

// Logging only: the queued deliveries run outside the timing, a frame at a time.
void BM_ErrorWithATracedListener(benchmark::State& state) {
    QuietLog log;
    engine::Engine e;
    engine::Debug::AddListener(&Ignore, engine::LogListenerThread::Logging, engine::StackTraces::Errors);
    for (auto _ : state) {
        engine::Debug::LogError("something failed");
        state.PauseTiming();
        e.RunFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ErrorWithATracedListener);

}  // namespace

BENCHMARK_MAIN();
