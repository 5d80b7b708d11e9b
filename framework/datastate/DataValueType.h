#pragma once
#include <any>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "framework/CustomPrefs.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/JsonReader.h"
#include "platform/serialization/JsonWriter.h"
#include "platform/time/DateTime.h"

namespace Modules::General {

// How values of one type are defaulted and mirrored to the stored settings:
// the forms CustomPrefs uses for int, float, text, bool and date-time, and
// JSON text of the general JSON library for every other type (double too).
struct DataValueType {
    const std::type_info* type = nullptr;
    std::any (*makeDefault)() = nullptr;
    void (*writeToPrefs)(std::string_view key, const std::any& value) = nullptr;
    // The stored value, or `defaultValue` (of this type) when there is none.
    std::any (*readFromPrefs)(std::string_view key, const std::any& defaultValue) = nullptr;

    template <class T>
    static const DataValueType& Of();
    // Type and default only, for values that never reach the stored settings.
    template <class T>
    static const DataValueType& InMemory() {
        static const DataValueType t{&typeid(T), []() -> std::any { return T{}; }, nullptr, nullptr};
        return t;
    }
};

namespace datastate_detail {

template <class T>
void Write(std::string_view key, const T& value) {
    if constexpr (std::is_same_v<T, int>) {
        CustomPrefs::SetInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        CustomPrefs::SetFloat(key, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        CustomPrefs::SetString(key, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        CustomPrefs::SetBool(key, value);
    } else if constexpr (std::is_same_v<T, engine::DateTime>) {
        CustomPrefs::SetDateTime(key, value);
    } else {
        nlohmann::json j;
        engine::WriteValue(j, value);
        CustomPrefs::SetString(key, j.dump());
    }
}

// Bad JSON or a value of the wrong shape throws engine::FormatException;
// a date-time that is no decimal 64-bit integer likewise.
template <class T>
T Read(std::string_view key, const T& defaultValue) {
    if constexpr (std::is_same_v<T, int>) {
        return CustomPrefs::GetInt(key, defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
        return CustomPrefs::GetFloat(key, defaultValue);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return CustomPrefs::GetString(key, defaultValue);
    } else if constexpr (std::is_same_v<T, bool>) {
        return CustomPrefs::GetBool(key, defaultValue);
    } else if constexpr (std::is_same_v<T, engine::DateTime>) {
        return CustomPrefs::GetDateTime(key, defaultValue);
    } else {
        std::string text = CustomPrefs::GetString(key);
        if (text.empty()) return defaultValue;
        nlohmann::json j;
        std::string error;
        if (!engine::ParseJson(text, j, error))
            throw engine::FormatException("stored value '" + std::string(key) + "' is not JSON");
        engine::ReadContext ctx{std::string(key)};
        T value{};
        engine::ReadValue(j, value, ctx);
        if (!ctx.ok()) throw engine::FormatException("stored value '" + std::string(key) + "' does not fit its type");
        return value;
    }
}

}  // namespace datastate_detail

template <class T>
const DataValueType& DataValueType::Of() {
    static_assert(std::is_same_v<T, std::decay_t<T>>, "values are stored by value");
    static_assert(!std::is_pointer_v<T>, "store text as std::string, objects by value or smart pointer");
    static const DataValueType t{&typeid(T), []() -> std::any { return T{}; },
                                 [](std::string_view key, const std::any& value) {
                                     datastate_detail::Write<T>(key, std::any_cast<const T&>(value));
                                 },
                                 [](std::string_view key, const std::any& defaultValue) -> std::any {
                                     return datastate_detail::Read<T>(key, std::any_cast<const T&>(defaultValue));
                                 }};
    return t;
}

}  // namespace Modules::General
