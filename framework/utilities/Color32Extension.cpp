/*
 * Edits, packs and measures 8-bit colours, returning new values and leaving the argument as it
 * was. Brightness, hue and saturation are computed by ColorExtension after conversion to a float
 * colour.
 */
#include "framework/utilities/Color32Extension.h"

#include "framework/utilities/ColorExtension.h"
#include "framework/utilities/NumericExtension.h"
#include "platform/core/Random.h"
#include "platform/format/Format.h"

namespace Color32Extension {

namespace {
std::uint8_t RandomByte() { return static_cast<std::uint8_t>(engine::Random::Range(0, 256)); }
// The sum is an int, so 200 + 100 is 300 and caps at 255 instead of wrapping to 44.
std::uint8_t AddCapped(std::uint8_t channel, std::uint8_t shift) {
    return static_cast<std::uint8_t>(NumericExtension::Clamp(channel + shift, 0, 255));
}
}  // namespace

Color32 RandomColor() {
    std::uint8_t r = RandomByte();
    std::uint8_t g = RandomByte();
    std::uint8_t b = RandomByte();
    return {r, g, b, 255};
}

Color32 Set(Color32, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) { return {r, g, b, a}; }
Color32 SetR(Color32 c, std::uint8_t value) { return {value, c.g, c.b, c.a}; }
Color32 SetG(Color32 c, std::uint8_t value) { return {c.r, value, c.b, c.a}; }
Color32 SetB(Color32 c, std::uint8_t value) { return {c.r, c.g, value, c.a}; }
Color32 SetA(Color32 c, std::uint8_t value) { return {c.r, c.g, c.b, value}; }

std::uint32_t ToUInt(Color32 c) {
    // Each channel is widened before shifting, which keeps an alpha of 128 or more out of a signed
    // int's sign bit. Channels r 0x11, g 0x22, b 0x33, a 0xFF give 0xFF112233.
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

// The bits stay the same, so colours with alpha of 128 or more come out negative.
std::int32_t ToInt(Color32 c) { return static_cast<std::int32_t>(ToUInt(c)); }

Color32 ToColor32(std::uint32_t value) {
    // Each cast keeps only the low eight bits, so no masks are needed.
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 24)};
}

Color32 Shift(Color32 c, std::uint8_t shift) {
    return {AddCapped(c.r, shift), AddCapped(c.g, shift), AddCapped(c.b, shift), c.a};
}

// Alpha comes last here but first in ToUInt, so the two digit orders are not interchangeable.
std::string ToHex(Color32 c) { return engine::Format("#{0:X2}{1:X2}{2:X2}{3:X2}", c.r, c.g, c.b, c.a); }

float GetBrightness(Color32 c) { return ColorExtension::GetBrightness(engine::Color(c)); }
float GetHue(Color32 c) { return ColorExtension::GetHue(engine::Color(c)); }
float GetSaturation(Color32 c) { return ColorExtension::GetSaturation(engine::Color(c)); }

}  // namespace Color32Extension
