#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Invariant number text, number parsing and composite formatting. Nothing
// here reads the process's C locale: "." is always the decimal point and ","
// the group separator.
namespace engine {

// [SECTION] Numbers to text
//
// Formats (the first letter, then an optional precision):
//   ""/"R"/"G": shortest text that reads back to the same value; exponent
//               form ("1E+20", "1E-05") past 15 digits for doubles, 7 for floats
//   "Gn":       n significant digits ("G17": 0.1 -> "0.10000000000000001")
//   "Fn"/"Nn":  n decimals (default 2); "N" groups thousands ("1,234.50")
//   "En":       d.ddddE+ddd with n decimals (default 6)
//   "Dn"/"Xn":  integers only: at least n digits; "X"/"x" hexadecimal
//   custom:     "0", "00", "0.", "0.00", "#,##0.#", "%", quoted literals
// NaN and infinities print "NaN", "Infinity", "-Infinity". An unknown
// standard format throws FormatException.
void AppendNumber(std::string& out, double value, std::string_view format = {});
void AppendNumber(std::string& out, float value, std::string_view format = {});
void AppendNumber(std::string& out, std::int64_t value, std::string_view format = {}, int byteWidth = 8);
void AppendNumber(std::string& out, std::uint64_t value, std::string_view format = {}, int byteWidth = 8);

template <std::integral T>
requires(!std::same_as<T, bool>) void AppendNumber(std::string& out, T value, std::string_view format = {}) {
    if constexpr (std::is_signed_v<T>)
        AppendNumber(out, static_cast<std::int64_t>(value), format, static_cast<int>(sizeof(T)));
    else
        AppendNumber(out, static_cast<std::uint64_t>(value), format, static_cast<int>(sizeof(T)));
}

template <class T>
requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>) std::string
    ToString(T value, std::string_view format = {}) {
    std::string out;
    if constexpr (std::same_as<T, long double>)
        AppendNumber(out, static_cast<double>(value), format);
    else
        AppendNumber(out, value, format);
    return out;
}

inline std::string ToString(bool value) { return value ? "True" : "False"; }

// [SECTION] Text to numbers
//
// Leading and trailing white space and a leading sign are allowed; the
// floating forms also take a decimal point, an exponent, group separators
// in the integer part and "Infinity"/"NaN". Anything else, or a value out
// of the type's range, gives no result. A float or double too large for the
// type reads as infinity, as IEEE parsing does.
namespace Parse {
std::optional<std::int8_t> SByte(std::string_view text);
std::optional<std::uint8_t> Byte(std::string_view text);
std::optional<std::int16_t> Int16(std::string_view text);
std::optional<std::uint16_t> UInt16(std::string_view text);
std::optional<std::int32_t> Int32(std::string_view text);
std::optional<std::uint32_t> UInt32(std::string_view text);
std::optional<std::int64_t> Int64(std::string_view text);
std::optional<std::uint64_t> UInt64(std::string_view text);
std::optional<float> Float(std::string_view text);
std::optional<double> Double(std::string_view text);
// "True" or "False" in any case.
std::optional<bool> Bool(std::string_view text);
}  // namespace Parse

// ASCII letters only; other bytes (UTF-8 included) pass through unchanged.
std::string ToLowerInvariant(std::string_view text);
std::string ToUpperInvariant(std::string_view text);

// [SECTION] Composite formatting
//
// Format("{0} and {1:D2}", a, b): "{index[,alignment][:format]}"; "{{" and
// "}}" are literal braces. A bad pattern or an index without an argument
// throws FormatException. Arguments: numbers, bool ("True"/"False"), char,
// text, and any type with ToString(format), ToString() or a ToString(value)
// found by argument-dependent lookup (enums use the latter).

struct FormatArgument {
    const void* value;
    void (*append)(std::string& out, const void* value, std::string_view format);
};

void FormatComposite(std::string& out, std::string_view pattern, const FormatArgument* args, std::size_t count);

namespace format_detail {
template <class T>
concept HasFormatToString = requires(const T& v, std::string_view f) {
    {v.ToString(f)};
};
template <class T>
concept HasToString = requires(const T& v) {
    {v.ToString()};
};
template <class T>
concept HasFreeToString = requires(const T& v) {
    {ToString(v)};
};
}  // namespace format_detail

// The per-type hook of Format; overload it for a type that needs more.
template <class T>
void AppendFormatted(std::string& out, const T& value, std::string_view format) {
    if constexpr (std::same_as<T, bool>) {
        out += value ? "True" : "False";
    } else if constexpr (std::same_as<T, char>) {
        out += value;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if constexpr (std::same_as<T, long double>)
            AppendNumber(out, static_cast<double>(value), format);
        else
            AppendNumber(out, value, format);
    } else if constexpr (std::is_pointer_v<T> && std::same_as<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
        if (value) out += value;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (format_detail::HasFormatToString<T>) {
        out += value.ToString(format);
    } else if constexpr (format_detail::HasToString<T>) {
        out += value.ToString();
    } else if constexpr (format_detail::HasFreeToString<T>) {
        out += ToString(value);
    } else {
        static_assert(sizeof(T) == 0, "no text form for this argument type: give it a ToString");
    }
}

template <class... Args>
void FormatTo(std::string& out, std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        FormatComposite(out, pattern, nullptr, 0);
    } else {
        const FormatArgument list[] = {FormatArgument{&args, [](std::string& o, const void* v, std::string_view f) {
                                                          AppendFormatted(o, *static_cast<const Args*>(v), f);
                                                      }}...};
        FormatComposite(out, pattern, list, sizeof...(Args));
    }
}

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::string out;
    FormatTo(out, pattern, args...);
    return out;
}

}  // namespace engine
