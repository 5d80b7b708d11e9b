#pragma once
#include "host/Serialization/ISerializer.h"
#include "host/Serialization/StorageSerializerBase.h"

namespace Modules::Trellis::Serialization {

// Binary JSON (BSON) through a stream; as text, the Base64 of those bytes.
// BSON holds objects only: a value that is not a record cannot be written.
class BsonStreamSerializer : public StorageSerializerBase, public IStreamSerializer, public IStringSerializer {
public:
    BsonStreamSerializer() = default;
    explicit BsonStreamSerializer(std::optional<JsonSerializerSettings> settings)
        : StorageSerializerBase(std::move(settings)) {}

    void Serialize(engine::Stream& stream, const SerializedObject& value) override;
    SerializedObject Deserialize(engine::Stream& stream, const SerializableType& type) override;
    std::string Serialize(const SerializedObject& value) override;
    SerializedObject Deserialize(std::string_view text, const SerializableType& type) override;
};

}  // namespace Modules::Trellis::Serialization
