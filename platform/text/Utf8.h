#pragma once
#include <string>
#include <string_view>

namespace engine {

// Code points of UTF-8 text; a malformed sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Appends the decoded text to `out` (reuse `out` to avoid allocation).
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace engine
