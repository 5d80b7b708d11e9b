#pragma once
#include <cstdint>
#include <string>

#include "platform/math/Color.h"

// Channel edits, 32-bit packing, hex text and colour measures of 8-bit
// colours.
namespace Color32Extension {

using engine::Color32;

// Random r, g and b, opaque.
Color32 RandomColor();

// (r, g, b, a); c itself is not used.
Color32 Set(Color32 c, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
Color32 SetR(Color32 c, std::uint8_t value);
Color32 SetG(Color32 c, std::uint8_t value);
Color32 SetB(Color32 c, std::uint8_t value);
Color32 SetA(Color32 c, std::uint8_t value);

// 0xAARRGGBB, as the native notification bridge takes colours.
std::uint32_t ToUInt(Color32 c);
std::int32_t ToInt(Color32 c);
// The inverse of ToUInt.
Color32 ToColor32(std::uint32_t value);

// shift added to r, g and b, each capped at 255; alpha unchanged.
Color32 Shift(Color32 c, std::uint8_t shift);

// "#RRGGBBAA", upper-case digits.
std::string ToHex(Color32 c);

// The float colour measures (ColorExtension) of c.
float GetBrightness(Color32 c);
float GetHue(Color32 c);
float GetSaturation(Color32 c);

}  // namespace Color32Extension
