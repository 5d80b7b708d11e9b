/*
 * Parses, prints, adds and measures integer grid positions, doing the arithmetic on unsigned
 * values so that overflow wraps instead of being undefined.
 */
#include "framework/utilities/Vector2i.h"

#include <vector>

#include "platform/format/Format.h"

namespace {

// Two's-complement arithmetic without signed overflow.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t Bits(std::int32_t v) { return static_cast<std::uint32_t>(v); }
std::uint32_t AbsDiff(std::int32_t a, std::int32_t b) {
    std::uint32_t d = Bits(a) - Bits(b);
    // For 3 and 5, d wraps to 4294967294, which reads as -2 and is negated to 2.
    return Wrap(d) < 0 ? 0u - d : d;
}

}  // namespace

Vector2i::Vector2i(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        // Empty pieces are skipped, so the two spaces written by ToString() still give two parts.
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // x and y keep their default zeros here.
    if (parts.size() != 2) return;
    x = engine::Parse::Int32(parts[0]).value_or(0);
    y = engine::Parse::Int32(parts[1]).value_or(0);
}

std::int32_t Vector2i::Distance(Vector2i first, Vector2i second) {
    // Far-apart points can wrap to a negative distance: 2147483647 and -1 on one axis give
    // -2147483648.
    return Wrap(AbsDiff(first.x, second.x) + AbsDiff(first.y, second.y));
}

std::string Vector2i::ToString() const { return std::to_string(x) + "  " + std::to_string(y); }

Vector2i operator+(Vector2i a, Vector2i b) { return {Wrap(Bits(a.x) + Bits(b.x)), Wrap(Bits(a.y) + Bits(b.y))}; }
