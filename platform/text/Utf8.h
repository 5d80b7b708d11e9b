#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Code points of UTF-8 text; a malformed sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Appends the decoded text to `out` (reuse `out` to avoid allocation).
void DecodeUtf8(std::string_view text, std::u32string& out);
// The code point of the sequence that starts at `pos` (pos < text.size())
// and its length in bytes. Broken sequences, overlong forms, surrogates and
// values past U+10FFFF read as U+FFFD of length 1, so a reader always moves on.
char32_t DecodeUtf8At(std::string_view text, std::size_t pos, std::size_t& length);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
