/*
 * Ties a C++ type to a kind, and lets that kind decide which one of the value slots is read or
 * written. SetParameterType looks the type up in the table and stores the kind, and GetValue and
 * SetValue then switch on it. The kind therefore has to be set before a value goes in, as both
 * constructors do. Changing the kind later neither clears nor converts the slots, so an old value
 * stays in its own slot.
 */
#include "framework/serialization/SerializedValue.h"

#include "platform/core/Exceptions.h"

namespace Serialization {

// Built on the first call, so it is ready even for values constructed during static
// initialisation. A raw object pointer and a Ref share one kind, because the constructor wraps the
// pointer before storing it.
const std::unordered_map<std::type_index, SerializedType>& SerializedValue::typeDict() {
    static const std::unordered_map<std::type_index, SerializedType> table{
        {typeid(bool), SerializedType::Boolean},
        {typeid(std::int32_t), SerializedType::Integer},
        {typeid(float), SerializedType::Float},
        {typeid(std::string), SerializedType::String},
        {typeid(engine::Object*), SerializedType::ObjectReference},
        {typeid(engine::Ref<engine::Object>), SerializedType::ObjectReference},
        {typeid(engine::Vector2), SerializedType::Vector2},
        {typeid(engine::Vector3), SerializedType::Vector3},
        {typeid(EnumType), SerializedType::Integer},
    };
    return table;
}

SerializedValue::SerializedValue(std::type_index type, std::string name) : parameterName(std::move(name)) {
    SetParameterType(type);
}

void SerializedValue::SetParameterType(std::type_index type) {
    auto it = typeDict().find(type);
    if (it == typeDict().end()) {
        // Thrown before the assignment below, so a failed lookup leaves the former kind in place.
        // The name in the message is spelled as the compiler's type_info gives it.
        throw engine::KeyNotFoundException("The given key '" + std::string(type.name()) +
                                           "' was not present in the dictionary.");
    }
    parameterType = it->second;
}

SerializedValue::Value SerializedValue::GetValue() const {
    switch (parameterType) {
        case SerializedType::Boolean:
            return boolValue;
        case SerializedType::Integer:
            return intValue;
        case SerializedType::Float:
            return floatValue;
        case SerializedType::String:
            return stringValue;
        case SerializedType::ObjectReference:
            return objectValue;
        case SerializedType::Vector2:
            return vector2Value;
        case SerializedType::Vector3:
            return vector3Value;
        default:
            // Reached by a default-constructed value, whose kind is Generic.
            return std::monostate{};
    }
}

namespace {
template <class T>
void Store(const SerializedValue::Value& value, T& slot) {
    // Matches the exact alternative without converting: an int32 3 given to a Float value throws,
    // and so does an empty Value. The slot is unchanged then.
    const T* v = std::get_if<T>(&value);
    if (!v) throw engine::InvalidCastException("The value does not match the kind of the serialized value.");
    slot = *v;
}
}  // namespace

void SerializedValue::SetValue(const Value& value) {
    switch (parameterType) {
        case SerializedType::Boolean:
            return Store(value, boolValue);
        case SerializedType::Integer:
            return Store(value, intValue);
        case SerializedType::Float:
            return Store(value, floatValue);
        case SerializedType::String:
            return Store(value, stringValue);
        case SerializedType::ObjectReference:
            return Store(value, objectValue);
        case SerializedType::Vector2:
            return Store(value, vector2Value);
        case SerializedType::Vector3:
            return Store(value, vector3Value);
        default:
            return;
    }
}

}  // namespace Serialization
