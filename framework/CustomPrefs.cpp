/*
 * Reduces typed settings to the int, float and text entries of the engine store, and turns them
 * back. Bool goes through the int methods, double and date-time through the string ones, and a
 * getter without a default passes a fixed one to its fuller overload. Setters end in Flush, which
 * saves only on request, whereas the delete methods save at once.
 */
#include "framework/CustomPrefs.h"

#include "platform/core/Exceptions.h"
#include "platform/format/Format.h"
#include "platform/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

// Save takes no key, so a batch of writes can pass false until its last one.
void Flush(bool now) {
    if (now) PlayerPrefs::Save();
}

}  // namespace

void CustomPrefs::SetInt(std::string_view key, int value, bool isSaveImmediately) {
    PlayerPrefs::SetInt(key, value);
    Flush(isSaveImmediately);
}

void CustomPrefs::SetBool(std::string_view key, bool value, bool isSaveImmediately) {
    SetInt(key, value ? BOOL_TRUE_INT_VALUE : BOOL_FALSE_INT_VALUE, isSaveImmediately);
}

void CustomPrefs::SetFloat(std::string_view key, float value, bool isSaveImmediately) {
    PlayerPrefs::SetFloat(key, value);
    Flush(isSaveImmediately);
}

void CustomPrefs::SetDouble(std::string_view key, double value, bool isSaveImmediately) {
    // 17 significant digits are enough to read back the same double; 0.1 is written as
    // 0.10000000000000001.
    SetString(key, engine::ToString(value, DOUBLE_FORMAT_SPECIFIER), isSaveImmediately);
}

void CustomPrefs::SetDateTime(std::string_view key, engine::DateTime value, bool isSaveImmediately) {
    SetString(key, std::to_string(value.ToBinary()), isSaveImmediately);
}

void CustomPrefs::SetString(std::string_view key, std::string_view value, bool isSaveImmediately) {
    PlayerPrefs::SetString(key, value);
    Flush(isSaveImmediately);
}

int CustomPrefs::GetInt(std::string_view key) { return GetInt(key, DEFAULT_INT_VALUE); }

int CustomPrefs::GetInt(std::string_view key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }

// Any stored integer other than 1 reads as false, 2 included.
bool CustomPrefs::GetBool(std::string_view key) { return GetInt(key) == BOOL_TRUE_INT_VALUE; }

bool CustomPrefs::GetBool(std::string_view key, bool defaultValue) {
    // The default travels as 1 or 0 and counts only when the int read falls back to it; a stored 2
    // is false even with a default of true.
    return GetInt(key, defaultValue ? BOOL_TRUE_INT_VALUE : BOOL_FALSE_INT_VALUE) == BOOL_TRUE_INT_VALUE;
}

float CustomPrefs::GetFloat(std::string_view key) { return GetFloat(key, DEFAULT_FLOAT_VALUE); }

float CustomPrefs::GetFloat(std::string_view key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}

double CustomPrefs::GetDouble(std::string_view key) { return GetDouble(key, DEFAULT_DOUBLE_VALUE); }

double CustomPrefs::GetDouble(std::string_view key, double defaultValue) {
    std::string text = GetString(key);
    if (text.empty()) return defaultValue;
    return engine::Parse::Double(text).value_or(defaultValue);
}

engine::DateTime CustomPrefs::GetDateTime(std::string_view key) { return GetDateTime(key, DEFAULT_DATE_TIME); }

engine::DateTime CustomPrefs::GetDateTime(std::string_view key, engine::DateTime defaultValue) {
    std::string text = GetString(key);
    // Only empty text gets the default; malformed text throws below, so a caller that must carry
    // on has to catch.
    if (text.empty()) return defaultValue;
    auto binary = engine::Parse::Int64(text);
    if (!binary) throw engine::FormatException("stored date-time '" + text + "' is not a 64-bit decimal integer");
    return engine::DateTime::FromBinary(*binary);
}

std::string CustomPrefs::GetString(std::string_view key) { return GetString(key, DEFAULT_STRING); }

std::string CustomPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

bool CustomPrefs::HasKey(std::string_view key) { return PlayerPrefs::HasKey(key); }

void CustomPrefs::DeleteKey(std::string_view key) {
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

void CustomPrefs::DeleteAll() {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
}

void CustomPrefs::Save() { PlayerPrefs::Save(); }

// Writes compact JSON on one line (indent -1) and leaves non-ASCII characters unescaped.
std::string CustomPrefs::Dump(const nlohmann::json& j) {
    // Text that is not UTF-8 is stored with replacement characters rather
    // than failing the write.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
