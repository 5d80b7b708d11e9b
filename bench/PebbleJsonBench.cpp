// The small JSON writer and reader against nlohmann-json on the same list of
// 1,000 records of mixed fields. nlohmann goes through the data layer's
// Fields() adapter (engine::ToJson / engine::ReadValue), the way stored
// objects use it, so both sides read and write whole typed records.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/pebblejson/Json.h"
#include "platform/serialization/JsonReader.h"
#include "platform/serialization/JsonWriter.h"

namespace {

// Six benchmarks write and read one shared list of records, each library reading the text its own
// writer made. The typed cases go all the way to and from Record, whose Fields method names each
// member for a visitor. The last two stop at generic values, so comparing them with the typed
// reads shows what filling the records costs. Text for the reading cases is made before the timed
// loop.
enum class Kind : int { Penguin = 0, Seal = 1, Walrus = 2 };
// The argument serves only to select the overload by type. The table is static because the
// returned span points into it and would dangle if it were a plain local.
inline std::span<const engine::EnumEntry<Kind>> EnumNames(Kind) {
    static constexpr engine::EnumEntry<Kind> names[] = {
        {Kind::Penguin, "Penguin"}, {Kind::Seal, "Seal"}, {Kind::Walrus, "Walrus"}};
    return names;
}

// One Fields template serves whichever visitor is passed, so a new member has to be listed there
// too or it takes no part in the visit.
struct Record {
    int id = 0;
    std::string name;
    float distance = 0;
    double score = 0;
    bool alive = false;
    Kind kind = Kind::Penguin;
    std::vector<int> tags;
    std::optional<std::string> note;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("distance", distance);
        v("score", score);
        v("alive", alive);
        v("kind", kind);
        v("tags", tags);
        v("note", note);
    }
};

std::vector<Record> MakeRecords() {
    std::vector<Record> records(1000);
    for (int i = 0; i < 1000; ++i) {
        Record& r = records[static_cast<std::size_t>(i)];
        // The largest id is 999 * 7919 = 7911081, well inside an int.
        r.id = i * 7919;
        // Every tenth name ends in a two-byte UTF-8 letter, so both libraries also meet text
        // outside ASCII.
        r.name = "player_" + std::to_string(i) + (i % 10 == 0 ? " caf\xC3\xA9" : "");
        r.distance = static_cast<float>(i) * 12.375f + 0.1f;
        // Most thirds have no exact binary or short decimal form, which makes the number printing
        // and parsing do real work.
        r.score = static_cast<double>(i) / 3.0;
        r.alive = i % 2 == 0;
        r.kind = static_cast<Kind>(i % 3);
        r.tags = {i, i + 1, i % 5};
        // 250 records carry a note; the other 750 leave the optional empty.
        if (i % 4 == 0) r.note = "note " + std::to_string(i);
    }
    return records;
}

const std::vector<Record>& Records() {
    // Built once, on the first call, and then handed out by reference.
    static const std::vector<Record> records = MakeRecords();
    return records;
}

void PebbleWrite(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = PebbleJSON::Json::Serialize(Records());
        benchmark::DoNotOptimize(text);
    }
    // The 1000 must match the record count in MakeRecords, as it turns iterations into records per
    // second.
    state.SetItemsProcessed(state.iterations() * 1000);
}

void NlohmannWrite(benchmark::State& state) {
    for (auto _ : state) {
        // A new tree each round, so building and freeing it counts toward the time along with
        // dump.
        nlohmann::json j;
        engine::WriteValue(j, Records());
        std::string text = j.dump();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void PebbleRead(benchmark::State& state) {
    const std::string text = PebbleJSON::Json::Serialize(Records());
    for (auto _ : state) {
        auto records = PebbleJSON::Json::Deserialize<std::vector<Record>>(text);
        benchmark::DoNotOptimize(records);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void NlohmannRead(benchmark::State& state) {
    nlohmann::json source;
    engine::WriteValue(source, Records());
    const std::string text = source.dump();
    for (auto _ : state) {
        // Starts empty each round, as the result in PebbleRead does, so the vector's growth is
        // timed on both sides.
        std::vector<Record> records;
        engine::ReadContext ctx("bench");
        engine::ReadValue(nlohmann::json::parse(text), records, ctx);
        if (!ctx.ok()) state.SkipWithError("nlohmann read failed");
        benchmark::DoNotOptimize(records);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void PebbleReadUntyped(benchmark::State& state) {
    const std::string text = PebbleJSON::Json::Serialize(Records());
    for (auto _ : state) {
        auto value = PebbleJSON::Json::Deserialize(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void NlohmannParseOnly(benchmark::State& state) {
    nlohmann::json source;
    engine::WriteValue(source, Records());
    const std::string text = source.dump();
    for (auto _ : state) {
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

}  // namespace

BENCHMARK(PebbleWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(NlohmannWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(PebbleRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(NlohmannRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(PebbleReadUntyped)->Unit(benchmark::kMicrosecond);
BENCHMARK(NlohmannParseOnly)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
