#include "host/Serialization/BsonStreamSerializer.h"

#include "host/Io/Base64/Base64Convert.h"

namespace Modules::Trellis::Serialization {

void BsonStreamSerializer::Serialize(engine::Stream& stream, const SerializedObject& value) {
    auto serializer = CreateDefaultSerializer();
    Json json = value ? value.Type()->Write(value.Get(), *serializer) : Json(nullptr);
    std::vector<std::uint8_t> bytes = Json::to_bson(json);
    engine::WriteInChunks(stream, bytes.data(), bytes.size());
    stream.Close();
}

SerializedObject BsonStreamSerializer::Deserialize(engine::Stream& stream, const SerializableType& type) {
    std::string bytes = stream.ReadToEnd();
    stream.Close();
    auto serializer = CreateDefaultSerializer();
    return SerializedObject::Make(type, type.Read(Json::from_bson(bytes), *serializer));
}

std::string BsonStreamSerializer::Serialize(const SerializedObject& value) {
    engine::MemoryStream stream;
    Serialize(stream, value);
    return Io::Base64::ToBase64String(stream.ToString());
}

SerializedObject BsonStreamSerializer::Deserialize(std::string_view text, const SerializableType& type) {
    engine::MemoryStream stream(Io::Base64::FromBase64String(text), false);
    return Deserialize(stream, type);
}

}  // namespace Modules::Trellis::Serialization
