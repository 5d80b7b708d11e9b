#pragma once
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/pebblejson/Json.h"
#include "platform/serialization/JsonReader.h"
#include "platform/serialization/JsonWriter.h"
#include "platform/time/DateTime.h"

// The game's stored settings: a static layer over engine::PlayerPrefs that
// fixes the stored form of bool (integer 1/0), double ("G17" text), date-time
// (decimal text of its 64-bit binary form) and objects (JSON text), the value
// of a missing key, and when the store is flushed. Numbers are written and
// read in the invariant form whatever the process's locale.
//
// Setters flush to disk only when their last argument asks; DeleteKey and
// DeleteAll always flush. Main thread only.
class CustomPrefs {
public:
    static constexpr std::string_view DOUBLE_FORMAT_SPECIFIER = "G17";
    static constexpr int DEFAULT_INT_VALUE = 0;
    static constexpr int BOOL_TRUE_INT_VALUE = 1;
    static constexpr int BOOL_FALSE_INT_VALUE = 0;
    static constexpr float DEFAULT_FLOAT_VALUE = 0.0f;
    static constexpr double DEFAULT_DOUBLE_VALUE = 0.0;
    static constexpr std::string_view DEFAULT_STRING = "";
    static constexpr engine::DateTime DEFAULT_DATE_TIME = engine::DateTime::MinValue;

    static void SetInt(std::string_view key, int value, bool isSaveImmediately = false);
    static void SetBool(std::string_view key, bool value, bool isSaveImmediately = false);
    static void SetFloat(std::string_view key, float value, bool isSaveImmediately = false);
    static void SetDouble(std::string_view key, double value, bool isSaveImmediately = false);
    static void SetDateTime(std::string_view key, engine::DateTime value, bool isSaveImmediately = false);
    static void SetString(std::string_view key, std::string_view value, bool isSaveImmediately = false);

    static int GetInt(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue);
    static bool GetBool(std::string_view key);
    static bool GetBool(std::string_view key, bool defaultValue);
    static float GetFloat(std::string_view key);
    static float GetFloat(std::string_view key, float defaultValue);
    // Text that is no number gives the default.
    static double GetDouble(std::string_view key);
    static double GetDouble(std::string_view key, double defaultValue);
    // Throws engine::FormatException for text that is no 64-bit decimal
    // integer, engine::ArgumentException for ticks outside the range.
    static engine::DateTime GetDateTime(std::string_view key);
    static engine::DateTime GetDateTime(std::string_view key, engine::DateTime defaultValue);
    static std::string GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    // Stores the value as the JSON text of the data layer's writer (the
    // type's Fields()), or the empty text when it is null (an empty
    // std::optional, smart pointer or pointer).
    template <class T>
    static void SetObjectValue(std::string_view key, const T& value, bool saveImmediately = false);

    // The empty text (or a missing key) gives the default. The text is read
    // with the general JSON library and, when that fails, with PebbleJSON,
    // whose errors reach the caller. Use std::optional<T> to get null back.
    template <class T>
    static T GetObjectValue(std::string_view key, T defaultValue = T{});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

private:
    template <class T>
    static std::optional<T> ReadWithGeneralLibrary(const std::string& text);
    static std::string Dump(const nlohmann::json& j);
};

template <class T>
void CustomPrefs::SetObjectValue(std::string_view key, const T& value, bool saveImmediately) {
    if constexpr (std::is_pointer_v<T> || PebbleJSON::detail::Nullable<T>::value) {
        if (!value) return SetString(key, DEFAULT_STRING, saveImmediately);
        SetObjectValue(key, *value, saveImmediately);
    } else {
        nlohmann::json j;
        engine::WriteValue(j, value);
        SetString(key, Dump(j), saveImmediately);
    }
}

template <class T>
std::optional<T> CustomPrefs::ReadWithGeneralLibrary(const std::string& text) {
    try {
        nlohmann::json j;
        std::string error;
        if (!engine::ParseJson(text, j, error)) return std::nullopt;
        engine::ReadContext ctx("CustomPrefs");
        T value{};
        engine::ReadValue(j, value, ctx);
        if (!ctx.ok()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <class T>
T CustomPrefs::GetObjectValue(std::string_view key, T defaultValue) {
    static_assert(!std::is_pointer_v<T>, "read into a value or a std::optional");
    std::string text = GetString(key);
    if (text.empty()) return defaultValue;
    if (auto value = ReadWithGeneralLibrary<T>(text)) return std::move(*value);
    return PebbleJSON::JsonConvert::DeserializeObject<T>(text);
}
