/*
 * Turns values into BSON and back by way of a Json tree, which the value's SerializableType writes
 * or reads. The string overloads run the stream overloads on a MemoryStream and put Base64 around
 * the bytes. Reading goes through a builder that limits nesting depth.
 */
#include "host/Serialization/BsonStreamSerializer.h"

#include "host/Io/Base64/Base64Convert.h"

namespace Modules::Trellis::Serialization {
namespace {

// Builds the document like the library's own reader, but refuses objects and
// arrays nested deeper than the bound: its reader recurses per level, so
// stored or outside bytes could otherwise overflow the stack.
class DepthBoundBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    static constexpr int MaxDepth = 512;
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    // Passing true makes the base throw on malformed input, so a parse that stops without an
    // exception was stopped by the depth check.
    explicit DepthBoundBuilder(Json& out) : Base(out, true) {}

    // Enter runs first, so a refused level never reaches the base; returning false stops the
    // parser.
    bool start_object(std::size_t elements) { return Enter() && Base::start_object(elements); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t elements) { return Enter() && Base::start_array(elements); }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }
    bool tooDeep = false;

private:
    bool Enter() {
        // The root document counts as level 1, so 512 levels pass and the 513th is refused.
        if (++depth_ <= MaxDepth) return true;
        tooDeep = true;
        return false;
    }
    int depth_ = 0;
};

Json ReadBson(const std::string& bytes) {
    Json out;
    DepthBoundBuilder builder(out);
    Json::sax_parse(bytes, &builder, nlohmann::detail::input_format_t::bson);
    if (builder.tooDeep) {
        throw Json::parse_error::create(
            112, 0, "BSON objects and arrays nested deeper than " + std::to_string(DepthBoundBuilder::MaxDepth),
            nullptr);
    }
    return out;
}

}  // namespace

void BsonStreamSerializer::Serialize(engine::Stream& stream, const SerializedObject& value) {
    auto serializer = CreateDefaultSerializer();
    Json json = value ? value.Type()->Write(value.Get(), *serializer) : Json(nullptr);
    // Throws when the root is not an object, a null value included; nothing has been written by
    // then and the stream is not yet closed.
    std::vector<std::uint8_t> bytes = Json::to_bson(json);
    engine::WriteInChunks(stream, bytes.data(), bytes.size());
    stream.Close();
}

SerializedObject BsonStreamSerializer::Deserialize(engine::Stream& stream, const SerializableType& type) {
    std::string bytes = stream.ReadToEnd();
    // Closed before parsing, so it stays closed even when the bytes turn out to be malformed.
    stream.Close();
    auto serializer = CreateDefaultSerializer();
    return SerializedObject::Make(type, type.Read(ReadBson(bytes), *serializer));
}

std::string BsonStreamSerializer::Serialize(const SerializedObject& value) {
    engine::MemoryStream stream;
    Serialize(stream, value);
    // The stream is already closed here, so this relies on MemoryStream keeping its bytes after
    // Close.
    return Io::Base64::ToBase64String(stream.ToString());
}

SerializedObject BsonStreamSerializer::Deserialize(std::string_view text, const SerializableType& type) {
    engine::MemoryStream stream(Io::Base64::FromBase64String(text), false);
    return Deserialize(stream, type);
}

}  // namespace Modules::Trellis::Serialization
