#pragma once
#include <any>
#include <string>
#include <string_view>

#include "framework/pebblejson/Json.h"
#include "platform/core/TypeName.h"

namespace Serialization {

// A value held together with its JSON text from the small JSON writer, and
// the name of its type. Types are found by name only among those compiled
// in and registered (RegisterType), never by loading whatever a stored
// name says.
class JSONSerializedValue {
public:
    struct ValueType {
        std::string name;
        std::string (*write)(const std::any& value);
        std::any (*read)(std::string_view json);
    };

    // Registers T under its full C++ name ("std.vector<int>"); the usual
    // value types are registered already. Returns the entry.
    template <class T>
    static const ValueType& RegisterType();
    static const ValueType* FindType(std::string_view name);

    const std::any& Value() const { return _value; }
    // Keeps the value and writes its type name and JSON text.
    template <class T>
    void SetValue(T value) {
        valueType_ = &RegisterType<T>();
        _value = std::move(value);
        type = valueType_->name;
        json = valueType_->write(_value);
    }

    // Before the engine writes the object: the text again from the value.
    void OnBeforeSerialize();
    // After the engine has read the object: the value from the text, by the
    // registered type of that name (untyped for an empty name). An unknown
    // name leaves no value and logs an error.
    void OnAfterDeserialize();

    std::string json;
    std::string type;

    template <class V>
    void Fields(V& v) {
        v("json", json);
        v("type", type);
    }

private:
    static const ValueType& Add(ValueType entry);

    std::any _value;
    const ValueType* valueType_ = nullptr;
};

template <class T>
const JSONSerializedValue::ValueType& JSONSerializedValue::RegisterType() {
    static const ValueType& entry = Add(ValueType{
        [] {
            std::string name = engine::QualifiedTypeName<T>();
            std::string out;
            for (std::size_t i = 0; i < name.size(); ++i) {
                if (name.compare(i, 2, "::") == 0) {
                    out += '.';
                    ++i;
                } else {
                    out += name[i];
                }
            }
            return out;
        }(),
        [](const std::any& v) { return PebbleJSON::JsonConvert::SerializeObject(std::any_cast<const T&>(v)); },
        [](std::string_view text) -> std::any { return PebbleJSON::JsonConvert::DeserializeObject<T>(text); }});
    return entry;
}

}  // namespace Serialization
