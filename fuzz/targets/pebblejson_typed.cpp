// The framework's small JSON reader into typed values.
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/pebblejson/Json.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Adds what the plain containers lack: named fields, a double, bytes and a map with int keys. JSON
// keys are strings, so the reader has to turn each key into a number.
struct Row {
    std::int64_t id = 0;
    double value = 0;
    std::vector<std::uint8_t> bytes;
    std::map<int, std::string> names;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("value", value);
        v("bytes", bytes);
        v("names", names);
    }
};

// Catches for one type at a time, so a refusal as T does not stop the reads that follow.
template <class T>
void Read(std::string_view text) {
    try {
        (void)PebbleJSON::Json::Deserialize<T>(text);
    } catch (const std::exception&) {
    }
}

}  // namespace

FUZZ_TARGET() {
    std::string_view text = fuzz::Text(data, size);
    Read<std::vector<int>>(text);
    Read<std::map<std::string, std::vector<std::string>>>(text);
    Read<std::optional<std::int64_t>>(text);
    Read<std::vector<Row>>(text);
}
