/*
 * Tests the colour helpers in their byte and float forms: packing, hex text, shifting, channel
 * edits, measures and random colours. The byte order differs between outputs, with alpha first in
 * the packed integer and last in the hex text. Hue, saturation and brightness are checked from a
 * table of colours, and random colours are made predictable by replacing the engine's random
 * source.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/utilities/Color32Extension.h"
#include "framework/utilities/ColorExtension.h"
#include "support/EngineTest.h"

namespace {

using engine::Color;
using engine::Color32;

TEST(Color32ExtensionTest, PacksAsAlphaRedGreenBlue) {
    // The braces list red, green, blue, alpha. Alpha moves to the top byte when packed, so 0x44
    // leads the result.
    const Color32 c{0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(Color32Extension::ToUInt(c), 0x44112233u);
    EXPECT_EQ(Color32Extension::ToInt(c), 0x44112233);
    EXPECT_EQ(Color32Extension::ToColor32(0x44112233u), c);
    // An alpha from 0x80 up makes the signed form negative.
    const Color32 opaque{0x01, 0x02, 0x03, 0xFF};
    EXPECT_EQ(Color32Extension::ToInt(opaque), static_cast<std::int32_t>(0xFF010203u));
    EXPECT_LT(Color32Extension::ToInt(opaque), 0);
    EXPECT_EQ(Color32Extension::ToColor32(Color32Extension::ToUInt(opaque)), opaque);
}

TEST(Color32ExtensionTest, HexIsRedGreenBlueAlphaInUpperCase) {
    EXPECT_EQ(Color32Extension::ToHex({255, 0, 128, 255}), "#FF0080FF");
    EXPECT_EQ(Color32Extension::ToHex({0x0a, 0xbc, 0x01, 0x00}), "#0ABC0100");
    // Float colours go through the engine's rounding to bytes, clamped.
    EXPECT_EQ(ColorExtension::ToHex({1.0f, 0.0f, 0.5f, 1.0f}), "#FF0080FF");
    EXPECT_EQ(ColorExtension::ToHex({2.0f, -1.0f, 0.0f, 1.0f}), "#FF0000FF");
}

TEST(Color32ExtensionTest, ShiftCapsEachChannelAndKeepsAlpha) {
    EXPECT_EQ(Color32Extension::Shift({250, 0, 245, 7}, 10), (Color32{255, 10, 255, 7}));
    // The sum must be formed in a type wider than a byte: 255 + 255 = 510 would wrap to 254 before
    // the cap could apply.
    EXPECT_EQ(Color32Extension::Shift({255, 255, 255, 255}, 255), (Color32{255, 255, 255, 255}));
    const Color shifted = ColorExtension::Shift({0.9f, 0.1f, 0.5f, 0.3f}, 0.2f);
    EXPECT_FLOAT_EQ(shifted.r, 1.0f);
    EXPECT_FLOAT_EQ(shifted.g, 0.3f);
    EXPECT_FLOAT_EQ(shifted.b, 0.7f);
    EXPECT_FLOAT_EQ(shifted.a, 0.3f);
    // A negative shift is held at 0, as 0.1 - 0.2 shows, just as a positive one is held at 1.
    const Color darker = ColorExtension::Shift({0.1f, 0.5f, 0.0f, 1.0f}, -0.2f);
    EXPECT_FLOAT_EQ(darker.r, 0.0f);
    EXPECT_FLOAT_EQ(darker.g, 0.3f);
    EXPECT_FLOAT_EQ(darker.b, 0.0f);
}

TEST(Color32ExtensionTest, ChannelEditsReplaceOneChannel) {
    const Color32 c{1, 2, 3, 4};
    EXPECT_EQ(Color32Extension::SetR(c, 9), (Color32{9, 2, 3, 4}));
    EXPECT_EQ(Color32Extension::SetG(c, 9), (Color32{1, 9, 3, 4}));
    EXPECT_EQ(Color32Extension::SetB(c, 9), (Color32{1, 2, 9, 4}));
    EXPECT_EQ(Color32Extension::SetA(c, 9), (Color32{1, 2, 3, 9}));
    EXPECT_EQ(Color32Extension::Set(c, 5, 6, 7, 8), (Color32{5, 6, 7, 8}));
    const Color f{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(ColorExtension::SetR(f, 1), (Color{1, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(ColorExtension::SetA(f, 1), (Color{0.1f, 0.2f, 0.3f, 1}));
}

// Hue is in degrees from 0 up to 360; saturation and brightness lie between 0 and 1.
struct MeasureCase {
    const char* name;
    Color color;
    float hue;
    float saturation;
    float brightness;
};

class ColorMeasureTest : public ::testing::TestWithParam<MeasureCase> {};

// Brightness is (max + min) / 2. Saturation divides max - min by max + min for dark colours and by
// 2 - max - min for light ones: DarkRed gives 0.1 / 0.3 and LightRed 0.2 / 0.6, both a third.
// Greys have no spread, so hue and saturation are 0; black and white would otherwise divide by
// zero.
TEST_P(ColorMeasureTest, HueSaturationBrightness) {
    const MeasureCase& c = GetParam();
    EXPECT_NEAR(ColorExtension::GetHue(c.color), c.hue, 1e-3f);
    EXPECT_NEAR(ColorExtension::GetSaturation(c.color), c.saturation, 1e-5f);
    EXPECT_NEAR(ColorExtension::GetBrightness(c.color), c.brightness, 1e-6f);
}

// The lambda turns each case name into part of the test name, so names must be unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorMeasureTest,
    ::testing::Values(MeasureCase{"Red", {1, 0, 0, 1}, 0, 1, 0.5f}, MeasureCase{"Green", {0, 1, 0, 1}, 120, 1, 0.5f},
                      MeasureCase{"Blue", {0, 0, 1, 1}, 240, 1, 0.5f}, MeasureCase{"Yellow", {1, 1, 0, 1}, 60, 1, 0.5f},
                      MeasureCase{"Cyan", {0, 1, 1, 1}, 180, 1, 0.5f},
                      MeasureCase{"Magenta", {1, 0, 1, 1}, 300, 1, 0.5f},  // negative wraps
                      MeasureCase{"Grey", {0.4f, 0.4f, 0.4f, 1}, 0, 0, 0.4f},
                      MeasureCase{"Black", {0, 0, 0, 1}, 0, 0, 0}, MeasureCase{"White", {1, 1, 1, 1}, 0, 0, 1},
                      MeasureCase{"DarkRed", {0.2f, 0.1f, 0.1f, 1}, 0, 1.0f / 3, 0.15f},
                      MeasureCase{"LightRed", {0.8f, 0.6f, 0.6f, 1}, 0, 1.0f / 3, 0.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Color32ExtensionTest, MeasuresUseTheFloatColour) {
    EXPECT_NEAR(Color32Extension::GetHue({0, 255, 0, 255}), 120.0f, 1e-3f);
    EXPECT_NEAR(Color32Extension::GetSaturation({128, 128, 128, 255}), 0.0f, 1e-6f);
    EXPECT_NEAR(Color32Extension::GetBrightness({255, 0, 0, 255}), 0.5f, 1e-6f);
}

class RandomColorTest : public testsupport::EngineTest {};

TEST_F(RandomColorTest, ChannelsSpanTheWholeRangeAndAreOpaque) {
    // 255 from the source reaches the byte 255 only with the exclusive
    // bound 256; 256 wraps to 0.
    std::vector<std::uint32_t> values{255, 256, 511};
    std::size_t next = 0;
    // The source reads values and next by reference, so changing them below redirects it without
    // setting it again.
    engine::Random::SetSource([&] { return values[next++ % values.size()]; });
    EXPECT_EQ(Color32Extension::RandomColor(), (Color32{255, 0, 255, 255}));

    // The third draw wraps round to the first value, which makes blue 1. A fourth draw would give
    // 0, so an alpha of 1 shows that alpha is not drawn.
    values = {0xFFFFFFFFu, 0};
    next = 0;
    const Color c = ColorExtension::RandomColor();
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 1.0f);
    EXPECT_EQ(c.a, 1.0f);
}

}  // namespace
