#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <variant>

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Serialization {

enum class SerializedType : int {
    Boolean = 1,
    Integer = 2,
    Float = 3,
    String = 4,
    ObjectReference = 5,
    Vector2 = 6,
    Vector3 = 7,
    Vector4 = 8,
    Rect = 9,
    AnimationCurve = 10,
    Bounds = 11,
    Gradient = 12,
    Quaternion = 13,
    Generic = 14
};

// One typed value of a small set of kinds, with a parameter name.
class SerializedValue {
public:
    // Stands for every enum type in the kind table; a concrete enum type is
    // not in it.
    struct EnumType {};
    using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, engine::Ref<engine::Object>,
                               engine::Vector2, engine::Vector3>;

    // The kind of each value type: bool, 32-bit int, float, text, the
    // engine's base object, 2D and 3D vectors, and EnumType.
    static const std::unordered_map<std::type_index, SerializedType>& typeDict();

    SerializedValue() = default;
    // The kind of T (a type missing from the table fails with
    // KeyNotFoundException), the name and the value.
    template <class T>
    requires(!std::is_same_v<T, std::type_info> && !std::is_same_v<T, std::type_index>)
        SerializedValue(const T& value, std::string name)
        : parameterName(std::move(name)) {
        SetParameterType(typeid(T));
        if constexpr (std::is_same_v<T, engine::Object*>) {
            SetValue(Value(engine::Ref<engine::Object>(value)));
        } else if constexpr (std::is_constructible_v<Value, const T&>) {
            SetValue(Value(value));
        }
    }
    // The kind of the type and the name, no value.
    SerializedValue(std::type_index type, std::string name);

    void SetParameterType(std::type_index type);

    // The slot of the kind; none for the kinds without a slot.
    Value GetValue() const;
    // Stores into the slot of the kind; a value of another kind fails with
    // InvalidCastException; kinds without a slot store nothing.
    void SetValue(const Value& value);

    bool boolValue = false;
    std::int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    engine::Ref<engine::Object> objectValue;
    engine::Vector2 vector2Value;
    engine::Vector3 vector3Value;
    SerializedType parameterType = SerializedType::Generic;
    std::string parameterName;

    template <class V>
    void Fields(V& v) {
        v("boolValue", boolValue);
        v("intValue", intValue);
        v("floatValue", floatValue);
        v("stringValue", stringValue);
        v("vector2Value", vector2Value);
        v("vector3Value", vector3Value);
        v("parameterName", parameterName);
    }
};

}  // namespace Serialization
