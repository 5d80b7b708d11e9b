/*
 * Makes, parses and prints 128-bit identifiers held as sixteen bytes, in the order their hex
 * digits are written. Generation draws two 64-bit numbers from one mutex-guarded state, which
 * holds an optional caller-supplied source and a seeded generator to fall back on. Parsing and
 * printing use no shared state and agree on byte order and hyphen places, so TryParse accepts each
 * form ToString writes.
 */
#include "platform/core/Guid.h"

#include <mutex>
#include <random>

#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    Guid::Source source;
    std::mt19937_64 engine{std::random_device{}()};
};

// Built on first call, so code running during static initialisation in another source file can use
// it whatever the order.
State& state() {
    static State s;
    return s;
}

// Drops only the installed source; the generator keeps its position, so a reset does not replay
// earlier values.
StaticReset reset_{"engine::Guid", [] {
                       std::lock_guard lock(state().mutex);
                       state().source = nullptr;
                   }};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

Guid Guid::NewGuid() {
    std::uint64_t hi, lo;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        // The source runs with the mutex held, so it must not call NewGuid or SetRandomSource: the
        // mutex is not recursive. The high half is drawn first, which fixes the result for a
        // repeatable source.
        hi = s.source ? s.source() : s.engine();
        lo = s.source ? s.source() : s.engine();
    }
    std::array<std::uint8_t, 16> b{};
    for (int i = 0; i < 8; ++i) {
        // Most significant byte first: i = 0 shifts by 56, i = 7 by 0.
        b[i] = static_cast<std::uint8_t>(hi >> (56 - 8 * i));
        b[8 + i] = static_cast<std::uint8_t>(lo >> (56 - 8 * i));
    }
    // The two masks fix six bits and leave 122 as drawn; a byte 6 of 0xAB becomes 0x4B.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(b);
}

void Guid::SetRandomSource(Source source) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.source = std::move(source);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool hyphens;
    if (text.size() == 32) {
        hyphens = false;
    } else if (text.size() == 36) {
        hyphens = true;
    } else if (text.size() == 38 &&
               ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        // Strips the matched pair of brackets, leaving the 36-character hyphenated form.
        text = text.substr(1, 36);
        hyphens = true;
    } else {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> b{};
    std::size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        // Hyphens stand before these bytes, giving digit groups of 8-4-4-4-12. The length check
        // above keeps pos + 1 in range: 32 digits plus 4 hyphens is 36.
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        int hi = HexValue(text[pos]), lo = HexValue(text[pos + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "7f" gives 7 << 4 | 15, which is 127.
        b[i] = static_cast<std::uint8_t>(hi << 4 | lo);
        pos += 2;
    }
    return Guid(b);
}

Guid Guid::Parse(std::string_view text) {
    auto g = TryParse(text);
    if (!g) throw FormatException("Unrecognized Guid format.");
    return *g;
}

std::string Guid::ToString(std::string_view format) const {
    // An empty format means the hyphenated form without brackets.
    char kind = format.empty() ? 'D' : format[0];
    if (format.size() > 1 || (kind != 'D' && kind != 'd' && kind != 'N' && kind != 'n' && kind != 'B' && kind != 'b' &&
                              kind != 'P' && kind != 'p'))
        throw FormatException(
            "Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\" "
            "or \"b\".");
    static constexpr char kHex[] = "0123456789abcdef";
    bool hyphens = kind != 'N' && kind != 'n';
    std::string out;
    // 38 is the longest result: 32 digits, 4 hyphens and 2 brackets.
    out.reserve(38);
    if (kind == 'B' || kind == 'b') out += '{';
    if (kind == 'P' || kind == 'p') out += '(';
    for (int i = 0; i < 16; ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
        out += kHex[bytes_[i] >> 4];
        out += kHex[bytes_[i] & 0x0F];
    }
    if (kind == 'B' || kind == 'b') out += '}';
    if (kind == 'P' || kind == 'p') out += ')';
    return out;
}

}  // namespace engine
