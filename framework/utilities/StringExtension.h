#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Texts to short labels and analytics names, character removal, parsing
// with defaults and predicate searches. Texts are UTF-8; the "null" text of
// the managed original is the empty text here.
namespace StringExtension {

inline constexpr char ASCII_NL = '\n';
inline constexpr char ASCII_WS = ' ';
inline constexpr char UNDERSCORE_SYMBOL = '_';
// Room reserved for the underscores of a snake_case name.
inline constexpr int STANDARD_VARIABLE_NAME_MAX_WORDS_COUNT = 5;

inline bool IsNullOrEmpty(std::string_view s) { return s.empty(); }
inline bool IsNullOrEmpty(const char* s) { return s == nullptr || *s == '\0'; }

// Every run of 4 or more digits shortened to "k" (thousands) or "M"
// (millions), truncating, with one decimal when at most two digits lead:
// "Score 1234" -> "Score 1.2k", "1034" -> "1k", "1234567" -> "1.2M".
std::string GetShortNumberForm(std::string_view s);

// "IsUaBuild" -> "is_ua_build"; every capital gets its own underscore
// ("ABC" -> "a_b_c"). Only ASCII letters change case.
std::string PascalToSnakeCase(std::string_view s);

std::string RemoveChars(std::string_view s, char removeChar);
std::string RemoveCharsNewline(std::string_view s);
// Spaces only; tabs stay.
std::string RemoveCharsWhiteSpace(std::string_view s);
// Keeps characters from code 32 up, and line feeds.
std::string RemoveCharsControl(std::string_view s);

// The last occurrence of find replaced; source unchanged when find does not
// occur (or is empty).
std::string ReplaceLastOccurrence(std::string_view source, std::string_view find, std::string_view replace);

// The invariant parse of the type, or defaultValue when the text is not one.
std::int32_t ParseInt(std::string_view str, std::int32_t defaultValue);
float ParseFloat(std::string_view str, float defaultValue);
std::uint16_t ParseUShort(std::string_view str, std::uint16_t defaultValue);

// The first / last index whose character satisfies callback, or -1.
template <class Predicate>
int IndexOf(std::string_view s, Predicate&& callback) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (callback(s[i])) return static_cast<int>(i);
    }
    return -1;
}
template <class Predicate>
int LastIndexOf(std::string_view s, Predicate&& callback) {
    for (std::size_t i = s.size(); i-- > 0;) {
        if (callback(s[i])) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace StringExtension
