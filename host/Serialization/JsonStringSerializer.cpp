/*
 * Converts serialized objects to JSON text and back. The stream overloads wrap the text ones,
 * which make a serializer per call and let the object's type do the conversion.
 */
#include "host/Serialization/JsonStringSerializer.h"

namespace Modules::Trellis::Serialization {
namespace {

// An empty object has no type to ask, so it becomes a JSON null, which reads back as empty.
Json ToJson(const SerializedObject& value, const JsonSerializer& serializer) {
    return value ? value.Type()->Write(value.Get(), serializer) : Json(nullptr);
}

}  // namespace

void JsonStringSerializer::Serialize(engine::Stream& stream, const SerializedObject& value) {
    // The text is complete before the stream is touched, so a failed conversion writes nothing.
    std::string text = Serialize(value);
    stream.Write(text);
    stream.Close();
}

SerializedObject JsonStringSerializer::Deserialize(engine::Stream& stream, const SerializableType& type) {
    std::string text = stream.ReadToEnd();
    // Closed before parsing, so malformed text cannot leave the stream open.
    stream.Close();
    return Deserialize(text, type);
}

std::string JsonStringSerializer::Serialize(const SerializedObject& value) {
    return ToJson(value, *CreateDefaultSerializer()).dump();
}

SerializedObject JsonStringSerializer::Deserialize(std::string_view text, const SerializableType& type) {
    auto serializer = CreateDefaultSerializer();
    return SerializedObject::Make(type, type.Read(Json::parse(text), *serializer));
}

}  // namespace Modules::Trellis::Serialization
