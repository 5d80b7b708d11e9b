#pragma once
#include <memory>
#include <optional>

#include "host/Serialization/JsonSerializer.h"

namespace Modules::Trellis::Serialization {

// The settings both storage serializers share.
class StorageSerializerBase {
public:
    virtual ~StorageSerializerBase() = default;

    // Object creation handling Replace and one ColorConverter; no
    // VectorConverter.
    static JsonSerializerSettings CreateDefaultSettings();

    const JsonSerializerSettings& serializerSettings() const { return serializerSettings_; }

protected:
    StorageSerializerBase() : StorageSerializerBase(std::nullopt) {}
    explicit StorageSerializerBase(std::optional<JsonSerializerSettings> settings)
        : serializerSettings_(settings ? std::move(*settings) : CreateDefaultSettings()) {}

    // A new serializer for every call.
    virtual std::unique_ptr<JsonSerializer> CreateDefaultSerializer() const {
        return std::make_unique<JsonSerializer>(serializerSettings_);
    }

private:
    JsonSerializerSettings serializerSettings_;
};

}  // namespace Modules::Trellis::Serialization
