#pragma once
#include <string>
#include <string_view>

#include "host/Serialization/SerializableType.h"
#include "platform/serialization/Stream.h"

namespace Modules::Trellis::Serialization {

// Marks a serializer.
class ISerializer {
public:
    virtual ~ISerializer() = default;
};

// Writes a value into a stream and reads one back; both close the stream
// when they succeed.
class IStreamSerializer : public virtual ISerializer {
public:
    virtual void Serialize(engine::Stream& stream, const SerializedObject& value) = 0;
    virtual SerializedObject Deserialize(engine::Stream& stream, const SerializableType& type) = 0;
};

class IStringSerializer : public virtual ISerializer {
public:
    virtual std::string Serialize(const SerializedObject& value) = 0;
    virtual SerializedObject Deserialize(std::string_view text, const SerializableType& type) = 0;
};

}  // namespace Modules::Trellis::Serialization
