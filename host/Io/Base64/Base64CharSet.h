#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace Modules::Trellis::Io::Base64 {

// The standard alphabet (RFC 4648) and its reverse table.
class Base64CharSet {
public:
    static constexpr int MaxSize = 64;
    static constexpr std::uint8_t PadCharacter = 61;  // '='
    static constexpr std::string_view EncodeLookup = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The value of each alphabet character; NotValid for every other byte,
    // white space and '=' included.
    static constexpr std::uint8_t NotValid = 66;
    static constexpr std::array<std::uint8_t, 256> DecodeLookup = [] {
        std::array<std::uint8_t, 256> table{};
        table.fill(NotValid);
        for (int i = 0; i < MaxSize; ++i)
            table[static_cast<std::uint8_t>(EncodeLookup[i])] = static_cast<std::uint8_t>(i);
        return table;
    }();
};

}  // namespace Modules::Trellis::Io::Base64
