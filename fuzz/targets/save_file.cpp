// A save file as the storage service reads one back: binary JSON or JSON
// text through a stream (the file data source), or a text (Base64 of binary
// JSON, or JSON: the key-value data source), into a model with the field
// kinds the game's models hold. What reads writes back to a form that reads
// to the same model.
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "host/Serialization/BsonStreamSerializer.h"
#include "host/Serialization/JsonStringSerializer.h"
#include "platform/serialization/Stream.h"

namespace {

using namespace Modules::Trellis::Serialization;

struct Progress {
    int level = 0;
    std::string name;
    std::vector<int> scores;
    std::map<std::string, float> values;
    std::int64_t ticks = 0;
    double coins = 0;
    bool tutorial = false;
    std::optional<std::string> nickname;
    std::vector<std::string> owned;
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("name", name);
        v("scores", scores);
        v("values", values);
        v("ticks", ticks);
        v("coins", coins);
        v("tutorial", tutorial);
        v("nickname", nickname);
        v("owned", owned);
    }
};

struct Save : Progress {
    int version = 0;
    Progress best;
    std::vector<Progress> slots;
    template <class V>
    void Fields(V& v) {
        Progress::Fields(v);
        v("version", version);
        v("best", best);
        v("slots", slots);
    }
};

template <class S>
std::string Write(S& serializer, const Save& save) {
    engine::MemoryStream out;
    serializer.Serialize(out, SerializedObject::Ref(save));
    return out.ToString();
}

// Read through a stream; a model that reads must write and read back to the
// same written form.
template <class S>
void ThroughStream(std::string_view bytes) {
    const auto& type = SerializableType::Of<Save>();
    S serializer;
    std::shared_ptr<Save> save;
    try {
        engine::MemoryStream in(bytes, false);
        save = serializer.Deserialize(in, type).template As<Save>();
    } catch (const std::exception&) {
        return;
    }
    if (!save) return;
    const std::string written = Write(serializer, *save);
    std::shared_ptr<Save> again;
    try {
        engine::MemoryStream back(written, false);
        again = serializer.Deserialize(back, type).template As<Save>();
    } catch (const std::exception& e) {
        fuzz::Fail(std::string("a written model does not read: ") + e.what());
    }
    if (!again || Write(serializer, *again) != written) fuzz::Fail("read, write, read changed the model");
}

template <class S>
void ThroughText(std::string_view text) {
    try {
        (void)S().Deserialize(text, SerializableType::Of<Save>());
    } catch (const std::exception&) {
    }
}

}  // namespace

FUZZ_TARGET() {
    std::string_view bytes = fuzz::Text(data, size);
    ThroughStream<BsonStreamSerializer>(bytes);
    ThroughStream<JsonStringSerializer>(bytes);
    ThroughText<BsonStreamSerializer>(bytes);
    ThroughText<JsonStringSerializer>(bytes);
}
