/*
 * Reads the hex colour of a text command, one or two digits a channel in the order red, green,
 * blue, alpha.
 */
#include "guikit/text/ColorCommand.h"

namespace {

int HexValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return -1;
}

}  // namespace

bool TryParseCommandColor(std::u32string_view digits, std::size_t count, engine::Color32& out) {
    // Longer text is fine; what follows the first count digits is ignored.
    if (digits.size() < count || (count != 4 && count != 8)) return false;
    int channel[4] = {};
    const std::size_t per = count / 4;
    for (std::size_t c = 0; c < 4; ++c) {
        int value = 0;
        for (std::size_t d = 0; d < per; ++d) {
            const int digit = HexValue(digits[c * per + d]);
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        // Times 17 doubles the digit: 8 becomes 136, the same as "88", and F becomes 255.
        channel[c] = per == 1 ? value * 17 : value;
    }
    // Written only after every digit has passed.
    out = {static_cast<std::uint8_t>(channel[0]), static_cast<std::uint8_t>(channel[1]),
           static_cast<std::uint8_t>(channel[2]), static_cast<std::uint8_t>(channel[3])};
    return true;
}
