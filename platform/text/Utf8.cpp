/*
 * Turns UTF-8 bytes into code points and back. One function reads and checks a single sequence,
 * and the string forms walk the text by the length it reports. Encoding picks one to four bytes by
 * the size of the value.
 */
#include "platform/text/Utf8.h"

namespace engine {

char32_t DecodeUtf8At(std::string_view text, std::size_t pos, std::size_t& length) {
    constexpr char32_t kBad = 0xFFFD;
    length = 1;
    unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) return c;
    // The top bits of the first byte tell how many bytes follow: 110 one, 1110 two, 11110 three. A
    // stray continuation byte matches none of them.
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= text.size()) return kBad;
    char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(k)]);
        if ((cc >> 6) != 0x2) return kBad;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest value each length may carry, by extra bytes. C0 80 decodes to 0, below 0x80, so
    // it is refused as overlong.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
    // Set only after the last check, so a refusal above leaves it at 1.
    length = static_cast<std::size_t>(extra) + 1;
    return cp;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        out.push_back(DecodeUtf8At(text, i, length));
        i += length;
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

}  // namespace engine
