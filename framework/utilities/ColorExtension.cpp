/*
 * Edits float colours and derives brightness, saturation and hue from their largest and smallest
 * channels. Hex text is delegated to Color32Extension, which in turn calls back here for its
 * measures.
 */
#include "framework/utilities/ColorExtension.h"

#include <algorithm>

#include "framework/utilities/Color32Extension.h"
#include "framework/utilities/NumericExtension.h"
#include "platform/core/Random.h"

namespace ColorExtension {

namespace {
using engine::Mathf;

float Max3(Color c) { return std::max({c.r, c.g, c.b}); }
float Min3(Color c) { return std::min({c.r, c.g, c.b}); }
// A negative shift darkens, stopping at 0.
float Shifted(float channel, float shift) { return NumericExtension::Clamp(channel + shift, 0.0f, 1.0f); }
}  // namespace

Color RandomColor() {
    float r = engine::Random::value();
    float g = engine::Random::value();
    float b = engine::Random::value();
    return {r, g, b, 1.0f};
}

Color Set(Color, float r, float g, float b, float a) { return {r, g, b, a}; }
Color SetR(Color c, float value) { return {value, c.g, c.b, c.a}; }
Color SetG(Color c, float value) { return {c.r, value, c.b, c.a}; }
Color SetB(Color c, float value) { return {c.r, c.g, value, c.a}; }
Color SetA(Color c, float value) { return {c.r, c.g, c.b, value}; }

Color Shift(Color c, float shift) { return {Shifted(c.r, shift), Shifted(c.g, shift), Shifted(c.b, shift), c.a}; }

std::string ToHex(Color c) { return Color32Extension::ToHex(engine::Color32(c)); }

float GetBrightness(Color c) { return (Max3(c) + Min3(c)) / 2.0f; }

float GetSaturation(Color c) {
    float max = Max3(c);
    float min = Min3(c);
    // Also keeps both divisions below from a zero divisor, which black and white would cause.
    if (Mathf::Approximately(max, min)) return 0.0f;
    if ((max + min) / 2.0f <= 0.5f) return (max - min) / (max + min);
    // For (1, 0.5, 0.5) the brightness is 0.75, so this gives 0.5 / 0.5 = 1.
    return (max - min) / (2.0f - max - min);
}

float GetHue(Color c) {
    // Greys must leave here, as delta would be zero or nearly so.
    if (Mathf::Approximately(c.r, c.g) && Mathf::Approximately(c.g, c.b)) return 0.0f;
    float max = Max3(c);
    float min = Min3(c);
    float delta = max - min;
    float h = 0.0f;
    // The largest channel picks the sector: red around 0, green 120, blue 240 degrees. On a tie
    // the first match wins with the same result; yellow gives 60 either way.
    if (Mathf::Approximately(c.r, max)) {
        h = (c.g - c.b) / delta;
    } else if (Mathf::Approximately(c.g, max)) {
        h = (c.b - c.r) / delta + 2.0f;
    } else if (Mathf::Approximately(c.b, max)) {
        h = (c.r - c.g) / delta + 4.0f;
    }
    h *= 60.0f;
    // Reds leaning to blue start out negative: (1, 0, 0.5) gives -30, which becomes 330.
    if (h < 0.0f) h += 360.0f;
    return h;
}

}  // namespace ColorExtension
