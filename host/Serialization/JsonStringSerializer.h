/*
 * Offers one JSON text format through both the stream and the whole-text interface, with settings
 * held by the shared base. The stream methods close the stream they are given, so a caller cannot
 * go on using it afterwards.
 */
#pragma once
#include "host/Serialization/ISerializer.h"
#include "host/Serialization/StorageSerializerBase.h"

namespace Modules::Trellis::Serialization {

// JSON text (UTF-8), through a stream or as a whole text.
class JsonStringSerializer : public StorageSerializerBase, public IStreamSerializer, public IStringSerializer {
public:
    JsonStringSerializer() = default;
    // An empty optional selects the base's default settings; a given value replaces them whole,
    // converters included.
    explicit JsonStringSerializer(std::optional<JsonSerializerSettings> settings)
        : StorageSerializerBase(std::move(settings)) {}

    void Serialize(engine::Stream& stream, const SerializedObject& value) override;
    SerializedObject Deserialize(engine::Stream& stream, const SerializableType& type) override;
    std::string Serialize(const SerializedObject& value) override;
    SerializedObject Deserialize(std::string_view text, const SerializableType& type) override;
};

}  // namespace Modules::Trellis::Serialization
