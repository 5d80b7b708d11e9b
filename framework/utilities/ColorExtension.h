#pragma once
#include <string>

#include "platform/math/Color.h"

// Channel edits, hex text and brightness, hue and saturation of float
// colours (channels 0 to 1).
namespace ColorExtension {

using engine::Color;

// Random r, g and b in 0..1, opaque.
Color RandomColor();

// (r, g, b, a); c itself is not used.
Color Set(Color c, float r, float g, float b, float a);
Color SetR(Color c, float value);
Color SetG(Color c, float value);
Color SetB(Color c, float value);
Color SetA(Color c, float value);

// shift added to r, g and b, each clamped to 0..1; alpha unchanged.
Color Shift(Color c, float shift);

// "#RRGGBBAA" of the colour as 8-bit channels.
std::string ToHex(Color c);

// (max + min) / 2 of r, g and b.
float GetBrightness(Color c);
// 0 for greys.
float GetSaturation(Color c);
// Degrees in [0, 360); 0 for greys.
float GetHue(Color c);

}  // namespace ColorExtension
