#pragma once
#include "host/Serialization/JsonSerializer.h"

namespace Modules::Trellis::Serialization::Converters {

// The engine's 2D, 3D and 4D vectors as {"x", "y"[, "z"[, "w"]]}, each size
// only when enabled. A JSON null reads as the zero vector.
class VectorConverter : public JsonConverter {
public:
    VectorConverter() : VectorConverter(true, true, true) {}
    VectorConverter(bool enableVector2, bool enableVector3, bool enableVector4)
        : EnableVector2(enableVector2), EnableVector3(enableVector3), EnableVector4(enableVector4) {}

    bool CanConvert(std::type_index type) const override;
    void WriteJson(Json& out, const void* value, std::type_index type) const override;
    void ReadJson(const Json& in, std::type_index type, void* value) const override;

    bool EnableVector2;
    bool EnableVector3;
    bool EnableVector4;
};

}  // namespace Modules::Trellis::Serialization::Converters
