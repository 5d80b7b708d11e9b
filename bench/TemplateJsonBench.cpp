// Reading the game's templates as text to values: the first run's start
// reads a few hundred of them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "platform/serialization/Files.h"
#include "platform/serialization/JsonReader.h"

namespace {

std::vector<std::string> TemplateTexts() {
    std::vector<std::string> texts;
    const auto root = std::filesystem::path(GAME_SOURCE_DIR) / "assets" / "templates";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // A file that cannot be read is left out of the set.
        if (auto text = engine::ReadAllText(entry.path().string())) texts.push_back(std::move(*text));
    }
    return texts;
}

void BM_ParseTemplates(benchmark::State& state) {
    // Loaded before the timed loop, so the figure covers parsing and not the disk.
    const std::vector<std::string> texts = TemplateTexts();
    std::size_t bytes = 0;
    for (const auto& t : texts) bytes += t.size();
    for (auto _ : state) {
        for (const auto& t : texts) {
            // A fresh value for each text, so building and freeing it count in the time.
            nlohmann::json j;
            std::string error;
            benchmark::DoNotOptimize(engine::ParseJson(t, j, error));
        }
    }
    // One iteration parses every text once: 2,000 bytes of templates over 10 iterations count as
    // 20,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseTemplates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
