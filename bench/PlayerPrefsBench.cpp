// Saving the stored preferences: 500 entries of mixed kinds, written
// atomically (new file, fsync, rename, folder fsync) into a scratch folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Fills the preferences with ints, floats and strings in turn, then times repeated calls of Save
// on that unchanged set. The static state is reset before and after, and the scratch folder is
// removed at the end.
void Fill(int count) {
    for (int i = 0; i < count; ++i) {
        std::string key = "key_" + std::to_string(i);
        switch (i % 3) {
            case 0:
                engine::PlayerPrefs::SetInt(key, i * 37);
                break;
            case 1:
                engine::PlayerPrefs::SetFloat(key, static_cast<float>(i) * 0.37f);
                break;
            default:
                engine::PlayerPrefs::SetString(key, "value number " + std::to_string(i));
                break;
        }
    }
}

void BM_PlayerPrefsSave500(benchmark::State& state) {
    namespace fs = std::filesystem;
    engine::StaticState::ResetAll();
    // The process id keeps two runs at the same time from sharing a folder.
    fs::path dir = fs::temp_directory_path() / ("prefs-bench-" + std::to_string(::getpid()));
    engine::Application::SetPersistentDataPath(dir.string());
    Fill(500);
    for (auto _ : state) {
        // A failed save ends the loop, so no time is reported for writes that did not happen.
        if (!engine::PlayerPrefs::Save()) {
            state.SkipWithError("Save failed");
            break;
        }
    }
    engine::StaticState::ResetAll();
    fs::remove_all(dir);
}
BENCHMARK(BM_PlayerPrefsSave500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
