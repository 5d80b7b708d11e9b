/*
 * Rewrites and parses texts without touching the input: each function works on its own copy or
 * builds a new string. The number shortener scans for digit runs and hands each long one to an
 * in-place helper, while the parsers turn a failed parse into the caller's default.
 */
#include "framework/utilities/StringExtension.h"

#include "platform/format/Format.h"

namespace StringExtension {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Shortens the digit run s[start, start + n) in place.
void ShortenRun(std::string& s, std::size_t start, std::size_t n) {
    // Needs n of at least 4, or n - len would underflow. Runs of 4 to 6 digits lose three, longer
    // ones six, so "1234567890" becomes "1234M".
    std::size_t len = n < 7 ? 3 : 6;  // digits dropped
    std::size_t cut = start + (n - len);
    // For "1234" cut is 1: the point goes in before the 2, cut moves to 3 and len drops to 2, so
    // "34" gives way to "k", leaving "1.2k". A zero there is dropped with the rest, and "123456"
    // has three leading digits, so it becomes "123k".
    if (n - len <= 2 && s[cut] != '0') {
        s.insert(cut, 1, '.');
        cut += 2;  // past the point and the one decimal kept
        len -= 1;
    }
    s.replace(cut, len, n > 6 ? "M" : "k");
}
}  // namespace

std::string GetShortNumberForm(std::string_view text) {
    std::string s(text);
    // Right to left, so edits never move the runs still to be visited.
    std::size_t run = 0;
    for (std::size_t i = s.size(); i-- > 0;) {
        if (IsDigit(s[i])) {
            ++run;
            // A run touching the start has no character before it to close it, so it is handled
            // here.
            if (i == 0 && run >= 4) ShortenRun(s, 0, run);
            continue;
        }
        if (run >= 4) ShortenRun(s, i + 1, run);
        run = 0;
    }
    return s;
}

std::string PascalToSnakeCase(std::string_view s) {
    std::string out;
    out.reserve(s.size() + STANDARD_VARIABLE_NAME_MAX_WORDS_COUNT);
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (IsUpper(c)) {
            // No underscore before a leading capital, so names don't begin with one.
            if (i > 0) out += UNDERSCORE_SYMBOL;
            out += engine::ToLowerInvariant(std::string_view(&c, 1));
        } else {
            out += c;
        }
    }
    return out;
}

std::string RemoveChars(std::string_view s, char removeChar) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c != removeChar) out += c;
    }
    return out;
}

std::string RemoveCharsNewline(std::string_view s) { return RemoveChars(s, ASCII_NL); }
std::string RemoveCharsWhiteSpace(std::string_view s) { return RemoveChars(s, ASCII_WS); }

std::string RemoveCharsControl(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // Bytes of UTF-8 sequences are 0x80 and up, so whole characters stay.
        if (static_cast<unsigned char>(c) >= 32 || c == ASCII_NL) out += c;
    }
    return out;
}

std::string ReplaceLastOccurrence(std::string_view source, std::string_view find, std::string_view replace) {
    std::string out(source);
    if (find.empty()) return out;
    // An overlapping match counts too: "aa" in "aaa" is found at 1, not 0.
    std::size_t place = source.rfind(find);
    if (place == std::string_view::npos) return out;
    out.replace(place, find.size(), replace);
    return out;
}

std::int32_t ParseInt(std::string_view str, std::int32_t defaultValue) {
    return engine::Parse::Int32(str).value_or(defaultValue);
}

float ParseFloat(std::string_view str, float defaultValue) { return engine::Parse::Float(str).value_or(defaultValue); }

std::uint16_t ParseUShort(std::string_view str, std::uint16_t defaultValue) {
    return engine::Parse::UInt16(str).value_or(defaultValue);
}

}  // namespace StringExtension
