#pragma once
#include "host/Serialization/JsonSerializer.h"

namespace Modules::Trellis::Serialization::Converters {

// The engine's colours as {"a", "r", "g", "b"}: a float colour with float
// members, an 8-bit colour with its bytes, so each reads back as it was
// written. A JSON null reads as all components 0.
class ColorConverter : public JsonConverter {
public:
    bool CanConvert(std::type_index type) const override;
    void WriteJson(Json& out, const void* value, std::type_index type) const override;
    void ReadJson(const Json& in, std::type_index type, void* value) const override;
};

}  // namespace Modules::Trellis::Serialization::Converters
