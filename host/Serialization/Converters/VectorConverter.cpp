/*
 * Converts the engine's vectors to and from JSON objects with one named float per axis. The enable
 * flags act in CanConvert alone: reading and writing pick the layout from the type and do not
 * check them. A disabled size is therefore kept out only when callers ask CanConvert first.
 */
#include "host/Serialization/Converters/VectorConverter.h"

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace Modules::Trellis::Serialization::Converters {

bool VectorConverter::CanConvert(std::type_index type) const {
    return (EnableVector2 && type == typeid(engine::Vector2)) || (EnableVector3 && type == typeid(engine::Vector3)) ||
           (EnableVector4 && type == typeid(engine::Vector4));
}

void VectorConverter::WriteJson(Json& out, const void* value, std::type_index type) const {
    // Set first, so both a null value and a type that is none of the three give JSON null.
    out = nullptr;
    if (!value) return;
    if (type == typeid(engine::Vector2)) {
        const auto& v = *static_cast<const engine::Vector2*>(value);
        out = Json::object({{"x", v.x}, {"y", v.y}});
    } else if (type == typeid(engine::Vector3)) {
        const auto& v = *static_cast<const engine::Vector3*>(value);
        out = Json::object({{"x", v.x}, {"y", v.y}, {"z", v.z}});
    } else if (type == typeid(engine::Vector4)) {
        const auto& v = *static_cast<const engine::Vector4*>(value);
        out = Json::object({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
    }
}

void VectorConverter::ReadJson(const Json& in, std::type_index type, void* value) const {
    // A null input gives 0 for each axis, while an object lacking a needed axis makes at() throw
    // before the vector is assigned.
    auto f = [&](const char* name) { return in.is_null() ? 0.0f : detail::ReadNumber<float>(in.at(name)); };
    if (type == typeid(engine::Vector2)) {
        *static_cast<engine::Vector2*>(value) = engine::Vector2(f("x"), f("y"));
    } else if (type == typeid(engine::Vector3)) {
        *static_cast<engine::Vector3*>(value) = engine::Vector3(f("x"), f("y"), f("z"));
    } else if (type == typeid(engine::Vector4)) {
        *static_cast<engine::Vector4*>(value) = engine::Vector4(f("x"), f("y"), f("z"), f("w"));
    }
}

}  // namespace Modules::Trellis::Serialization::Converters
