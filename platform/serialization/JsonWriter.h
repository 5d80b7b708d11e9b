#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/serialization/JsonReader.h"

namespace engine {

// The hook for value kinds this writer does not know: declare
//   void WriteJsonValue(nlohmann::json& out, const T& value);
// next to T, in the form its ReadJsonValue reads.
template <class T>
concept HasWriteHook = requires(nlohmann::json& j, const T& t) {
    WriteJsonValue(j, t);
};

template <class T>
void WriteValue(nlohmann::json& out, const T& value);

// The writer visitor: `value.Fields(writer)` puts every field into a JSON
// object, in the form the reader reads back.
class JsonWriter {
public:
    explicit JsonWriter(nlohmann::json& object) : object_(object) {}

    template <class T>
    void operator()(std::string_view name, const T& field) {
        WriteValue(object_[std::string(name)], field);
    }

private:
    nlohmann::json& object_;
};

template <HasFields T>
nlohmann::json ToJson(const T& value) {
    nlohmann::json out = nlohmann::json::object();
    JsonWriter writer(out);
    // Fields() only reads through a writer; it is not const because the
    // reader shares it. The same holds for the before-write hook, which only
    // refreshes the stored form from the live one.
    if constexpr (HasBeforeWriteHook<T>) const_cast<T&>(value).OnBeforeSerialize();
    const_cast<T&>(value).Fields(writer);
    return out;
}

template <class T>
void WriteValue(nlohmann::json& out, const T& value) {
    if constexpr (HasWriteHook<T>) {
        WriteJsonValue(out, value);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        out = value;
    } else if constexpr (std::is_floating_point_v<T>) {
        out = detail::FloatJson(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>, "declare EnumNames(E) next to the enum (see EnumNames.h)");
        if constexpr (IsFlagsEnum<T>()) {
            using U = std::underlying_type_t<T>;
            out = nlohmann::json::array();
            U rest = static_cast<U>(value);
            for (const auto& e : EnumNameTable<T>()) {
                U bits = static_cast<U>(e.value);
                if (bits != 0 && (rest & bits) == bits) {
                    out.push_back(std::string(e.name));
                    rest = static_cast<U>(rest & ~bits);
                }
            }
        } else {
            out = EnumToString(value);
        }
    } else if constexpr (std::is_same_v<T, Vector2>) {
        out = {detail::FloatJson(value.x), detail::FloatJson(value.y)};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        out = {detail::FloatJson(value.x), detail::FloatJson(value.y), detail::FloatJson(value.z)};
    } else if constexpr (std::is_same_v<T, Vector4>) {
        out = {detail::FloatJson(value.x), detail::FloatJson(value.y), detail::FloatJson(value.z),
               detail::FloatJson(value.w)};
    } else if constexpr (std::is_same_v<T, Color>) {
        out = {detail::FloatJson(value.r), detail::FloatJson(value.g), detail::FloatJson(value.b),
               detail::FloatJson(value.a)};
    } else if constexpr (std::is_same_v<T, Color32>) {
        out = {value.r, value.g, value.b, value.a};
    } else if constexpr (std::is_same_v<T, Rect>) {
        out = {detail::FloatJson(value.x), detail::FloatJson(value.y), detail::FloatJson(value.width),
               detail::FloatJson(value.height)};
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value) {
            WriteValue(out, *value);
        } else {
            out = nullptr;
        }
    } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
        out = nlohmann::json::array();
        for (const auto& item : value) WriteValue(out.emplace_back(), item);
    } else if constexpr (detail::IsMap<T>::value) {
        using Key = typename T::key_type;
        out = nlohmann::json::object();
        for (const auto& [k, v] : value) {
            if constexpr (std::is_same_v<Key, std::string>) {
                WriteValue(out[k], v);
            } else if constexpr (std::is_enum_v<Key>) {
                WriteValue(out[EnumToString(k)], v);
            } else {
                WriteValue(out[std::to_string(k)], v);
            }
        }
    } else if constexpr (detail::IsRef<T>::value) {
        // A live reference has no path outside the template it came from.
        out = nullptr;
    } else if constexpr (HasFields<T>) {
        out = ToJson(value);
    } else {
        static_assert(sizeof(T) == 0, "no JSON writer for this type: give it Fields() or a WriteJsonValue hook");
    }
}

}  // namespace engine
