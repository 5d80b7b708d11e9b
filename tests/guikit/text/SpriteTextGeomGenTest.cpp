/*
 * Checks how text becomes sprite geometry: measured sizes, anchor offsets, vertex positions, UVs,
 * colours and triangle indices, plus the reading of style commands and colour tags. The fixture
 * holds one font and one text data object; tests change these directly and then measure, or call
 * Build, which runs the generator's description, index and geometry steps in that order. Expected
 * numbers follow from the tiny font, where a, b and c advance by 10 and a line is 10 high. The
 * formatted text is cached, so a new text has to go through SetText, which clears that cache.
 */
#include <cmath>
#include <vector>

#include "TinyFont.h"
#include "guikit/text/SpriteTextGeomGen.h"
#include "platform/sprites/SpriteKit.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Four vertices make one character slot, in the order top left, top right, bottom left, bottom
// right, so slot n starts at 4n in the vertex arrays and at 6n in the indices.
struct Geometry {
    std::vector<Vector3> pos;
    std::vector<Vector2> uv, uv2;
    std::vector<Color32> color;
    std::vector<int> indices;
};

constexpr Color32 kWhite{255, 255, 255, 255};
// Marks slots without a glyph, whose vertices also collapse to the origin.
constexpr Color32 kClear{0, 0, 0, 0};
constexpr Color32 kMagenta{255, 0, 255, 255};

class SpriteTextGeomGenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        font = testsupport::LoadTinyFont();
        data.font = font;
        data.anchor = TextAnchor::UpperLeft;
        data.disableNumberGrouping = true;
    }
    // The text is assigned straight into the data, so the formatted copy has to be dropped by
    // hand; otherwise a second text in the same test could be built from the first one's
    // characters.
    void SetText(std::string text) {
        data.text = std::move(text);
        data.ClearFormattedText();
    }
    // A commit's calls in their order, into fresh arrays.
    Geometry Build(int allocated = 0) {
        // The allocated count is the capacity a mesh already has, 0 for a new one. The description
        // call turns it into vertex and index counts, and the arrays get their size from these
        // before anything is written.
        GeomData geom(data, allocated);
        int nv = 0, ni = 0;
        SpriteTextGeomGen::GetTextMeshGeomDesc(geom, nv, ni);
        Geometry g;
        g.pos.resize(nv);
        g.uv.resize(nv);
        g.uv2.resize(nv);
        g.color.resize(nv);
        g.indices.resize(ni);
        // Made again with the full capacity, so that both fill calls work with the same slot count
        // the arrays were sized for.
        geom = GeomData(data, geom.RequiredAllocatedCharacters());
        SpriteTextGeomGen::SetTextMeshIndices(geom, g.indices, 0, 0);
        SpriteTextGeomGen::SetTextMeshGeom(geom, g.pos, g.uv, g.uv2, g.color, 0);
        return g;
    }
    // Settings such as spacing and scale have to be in the data before this call, as it formats
    // and measures at once.
    Vector2 Measure(const std::string& text) {
        SetText(text);
        return SpriteTextGeomGen::GetMeshDimensionsForString(data, data.FormattedTextCache());
    }

    std::shared_ptr<FontData> font;
    SpriteTextMeshData data;
};

TEST_F(SpriteTextGeomGenTest, MeasuresLinesWithSpacingKerningAndScale) {
    // Width is that of the widest line; height is negative, growing downwards. Spacing follows the
    // last character too: "ab" with spacing 1 is 10 + 1 + 10 + 1 = 22. Line spacing 50 adds half a
    // line height, so a step is 15. An empty text, or an empty line after a final break, still
    // counts 10 in height. Kerning takes 2 from a-b and adds 1 to b-c, so "abc" is 30 - 2 + 1 =
    // 29.
    const struct {
        const char* text;
        float lineSpacing;
        float spacing;
        bool kerning;
        Vector3 scale;
        bool retina;
        Vector2 size;
    } cases[] = {
        {"", 0, 0, false, {1, 1, 1}, false, {0, -10}},
        {"a", 0, 0, false, {1, 1, 1}, false, {10, -10}},
        {"ab", 0, 0, false, {1, 1, 1}, false, {20, -10}},
        {"ab", 0, 0, true, {1, 1, 1}, false, {18, -10}},  // the first a-b pair only
        {"abc", 0, 0, true, {1, 1, 1}, false, {29, -10}},
        {"a\nb", 50, 0, false, {1, 1, 1}, false, {10, -25}},  // 15 between the lines, 10 for the last
        {"aa\nb", 0, 0, false, {1, 1, 1}, false, {20, -20}},
        {"a\nbbb", 0, 0, false, {1, 1, 1}, false, {30, -20}},
        {"a\n", 0, 0, false, {1, 1, 1}, false, {10, -20}},
        {"ab", 0, 1, false, {1, 1, 1}, false, {22, -10}},
        {"ab", 0, 1, false, {1, 1, 1}, true, {24, -10}},  // spacing doubles in retina mode
        {"a", 0, 0, false, {2, 3, 1}, false, {20, -30}},
        {"z", 0, 0, false, {1, 1, 1}, false, {6, -10}},  // no glyph: the stand-in's advance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        data.lineSpacing = c.lineSpacing;
        data.spacing = c.spacing;
        data.kerning = c.kerning;
        data.scale = c.scale;
        // Retina mode is set on SpriteKit and not in the data, so it outlasts the row; the table's
        // last row leaves it off.
        SpriteKit::SetRetina(c.retina);
        const Vector2 size = Measure(c.text);
        EXPECT_FLOAT_EQ(size.x, c.size.x);
        EXPECT_FLOAT_EQ(size.y, c.size.y);
    }
}

TEST_F(SpriteTextGeomGenTest, RangesKernWithTheCharacterAfterThemAndStopAtTheEnd) {
    data.kerning = true;
    SetText("abc");
    const FormattedText& text = data.FormattedTextCache();
    // The range is a start and a count. The a alone is 10 - 2 = 8 wide, because its kerning
    // against the b outside the range still applies. From 1 on, the count 50 is cut to the two
    // characters left, 10 + 1 + 10 = 21, and a start at the end of the text gives 0.
    EXPECT_FLOAT_EQ(SpriteTextGeomGen::GetMeshDimensionsForString(data, text, 0, 1).x, 8.0f);
    EXPECT_FLOAT_EQ(SpriteTextGeomGen::GetMeshDimensionsForString(data, text, 1, 50).x, 21.0f);
    EXPECT_FLOAT_EQ(SpriteTextGeomGen::GetMeshDimensionsForString(data, text, 3, 2).x, 0.0f);
    // A plain string loses its commands and tags before it is measured.
    EXPECT_FLOAT_EQ(
        SpriteTextGeomGen::GetMeshDimensionsForString(data, std::string_view("^cF00Fa<color=rgb(0;0;0)>b")).x, 18.0f);
}

TEST_F(SpriteTextGeomGenTest, AnchorsPlaceTheFirstLineAndShiftEachLine) {
    // y starts at minus the line height and gains half the text height for the middle row, all of
    // it for the lower one: -10 + 12.5 = 2.5 and -10 + 25 = 15. x moves left by half or all of the
    // width. With font version 2 both are floored to multiples of the texel size: for a texel of
    // 2, 4.5 becomes 4 and -3.5 becomes -4. Anchor 10 still centres x.
    const struct {
        TextAnchor anchor;
        float lineHeight;
        int version;
        Vector2 texel;
        float height;
        float width;
        float y;
        float x;
    } cases[] = {
        {TextAnchor::UpperLeft, 10, 1, {1, 1}, -25, 7, -10, 0},
        {TextAnchor::MiddleLeft, 10, 1, {1, 1}, -25, 7, 2.5f, 0},
        {TextAnchor::LowerRight, 10, 1, {1, 1}, -25, 7, 15, -7},
        {TextAnchor::MiddleCenter, 9, 1, {2, 2}, -27, 7, 4.5f, -3.5f},
        {TextAnchor::MiddleCenter, 9, 2, {2, 2}, -27, 7, 4, -4},        // snapped down to the texel grid
        {TextAnchor::MiddleCenter, 9, 2, {0, 0}, -27, 7, 4.5f, -3.5f},  // no texel size: no snapping
        {TextAnchor::UpperCenter, 10, 2, {1, 1}, -10, 7, -10, -4},
        {static_cast<TextAnchor>(10), 10, 1, {1, 1}, -25, 7, -10, -3.5f},  // outside the table: upper row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        font->lineHeight = c.lineHeight;
        font->version = c.version;
        font->texelSize = c.texel;
        data.anchor = c.anchor;
        EXPECT_FLOAT_EQ(SpriteTextGeomGen::GetYAnchorForHeight(data, c.height), c.y);
        EXPECT_FLOAT_EQ(SpriteTextGeomGen::GetXAnchorForWidth(data, c.width), c.x);
    }
}

TEST_F(SpriteTextGeomGenTest, GlyphsArePlacedFromTheirCornersWithKerningAndFlippedUVs) {
    data.kerning = true;
    SetText("abc");
    const Geometry g = Build();
    // A quad is 8 x 8 and starts 1 to the right of the pen. The pen stands at 0 for a, at 10 - 2 =
    // 8 for b and at 8 + 10 + 1 = 19 for c, so c's left edge is at 20.
    const std::vector<Vector3> expected = {{1, -1, 0},  {9, -1, 0},  {1, -9, 0},  {9, -9, 0},    // a
                                           {9, -1, 0},  {17, -1, 0}, {9, -9, 0},  {17, -9, 0},   // b, 2 closer
                                           {20, -1, 0}, {28, -1, 0}, {20, -9, 0}, {28, -9, 0}};  // c, 1 farther
    EXPECT_EQ(g.pos, expected);
    const std::vector<Vector2> plainA = {{0.1f, 0.9f}, {0.2f, 0.9f}, {0.1f, 0.8f}, {0.2f, 0.8f}};
    // For a flipped glyph u and v swap roles: going from a left to a right vertex changes v, and
    // going from top to bottom changes u.
    const std::vector<Vector2> flippedC = {{0.4f, 0.8f}, {0.4f, 0.9f}, {0.3f, 0.8f}, {0.3f, 0.9f}};
    EXPECT_EQ(std::vector<Vector2>(g.uv.begin(), g.uv.begin() + 4), plainA);
    EXPECT_EQ(std::vector<Vector2>(g.uv.begin() + 8, g.uv.end()), flippedC);
}

TEST_F(SpriteTextGeomGenTest, EveryLineIsAlignedByItsOwnWidthAndLineBreaksTakeNoSlot) {
    data.anchor = TextAnchor::UpperCenter;
    data.lineSpacing = 50;
    SetText("aa\nb");
    const Geometry g = Build();
    ASSERT_EQ(g.pos.size(), 16u);        // the font has no glyph for a line break, so it is counted
    // Each x is the line's shift plus the pen plus the glyph's inset of 1: -10 + 0 + 1 = -9 for
    // the first a, -10 + 10 + 1 = 1 for the second.
    EXPECT_FLOAT_EQ(g.pos[0].x, -9.0f);  // 20 wide: shifted by -10
    EXPECT_FLOAT_EQ(g.pos[4].x, 1.0f);
    EXPECT_FLOAT_EQ(g.pos[8].x, -4.0f);   // slot 2 is the b, 10 wide: shifted by -5
    EXPECT_FLOAT_EQ(g.pos[8].y, -16.0f);  // one line step (15) down
    // Four characters are counted, the break included, but the three glyphs are written without a
    // gap, so the spare slot ends up last, at vertices 12 to 15.
    for (int v = 12; v < 16; ++v) EXPECT_EQ(g.color[v], kClear);
}

TEST_F(SpriteTextGeomGenTest, SlotsHoldTwoTrianglesAndPrewarmedSlotsStayEmpty) {
    // Prewarming reserves 20 slots although the text needs three: 20 x 4 = 80 vertices and 20 x 6
    // = 120 indices.
    data.prewarmedCharactersCount = 20;
    SetText("abc");
    const Geometry g = Build();
    EXPECT_EQ(g.pos.size(), 80u);
    EXPECT_EQ(g.indices.size(), 120u);
    // Indices 6 to 11 belong to slot 1, whose vertices start at 4. The triangles are top left, top
    // right, bottom right, and then bottom left, top left, bottom right.
    EXPECT_EQ(std::vector<int>(g.indices.begin() + 6, g.indices.begin() + 12), (std::vector<int>{4, 5, 7, 6, 4, 7}));
    for (int v = 12; v < 80; ++v) {
        EXPECT_EQ(g.pos[v], Vector3(0, 0, 0));
        EXPECT_EQ(g.color[v], kClear);
    }

    GeomData grown(data, 25);  // a capacity never shrinks
    EXPECT_EQ(grown.RequiredAllocatedCharacters(), 25);
    EXPECT_FALSE(grown.ReallocRequired());
    // Without prewarming the three characters alone set the need, and a capacity of 2 is too small
    // for them.
    data.prewarmedCharactersCount = 0;
    EXPECT_TRUE(GeomData(data, 2).ReallocRequired());
}

TEST_F(SpriteTextGeomGenTest, StyleCommandsColourTheGlyphsFromTheirCharacterOn) {
    // The g command takes four digits for the top colour and four for the bottom one, each digit
    // doubled: F00F is opaque red, 0F0F opaque green. It uses no slot itself, so it begins at slot
    // 2 and holds to the end of the text.
    SetText("ab^gF00F0F0Fcab");
    Geometry g = Build();
    ASSERT_EQ(g.color.size(), 20u);
    for (int v = 0; v < 8; ++v) EXPECT_EQ(g.color[v], kWhite);
    for (int slot = 2; slot < 5; ++slot) {
        EXPECT_EQ(g.color[4 * slot], Color32(255, 0, 0, 255));
        EXPECT_EQ(g.color[4 * slot + 1], Color32(255, 0, 0, 255));
        EXPECT_EQ(g.color[4 * slot + 2], Color32(0, 255, 0, 255));
        EXPECT_EQ(g.color[4 * slot + 3], Color32(0, 255, 0, 255));
    }

    font->isPacked = true;  // channels, whatever the commands say
    // Built again without SetText: a packed font's channel colours are chosen while the geometry
    // is filled, so the cached text can stay.
    g = Build();
    EXPECT_EQ(g.color[0], Color32(0, 0, 255, 0));
    EXPECT_EQ(g.color[4], Color32(0, 255, 0, 0));
    EXPECT_EQ(g.color[11], Color32(255, 0, 0, 0));
}

TEST_F(SpriteTextGeomGenTest, GradientRowsOffsetTheGradientUVs) {
    font->textureGradients = true;
    font->gradientCount = 4;
    // The offset in u is the row divided by the number of rows: 1 / 4 = 0.25 from the data, then 2
    // / 4 = 0.5 once ^2 has replaced the row. The right-hand vertices add 1, hence 1.25.
    data.textureGradient = 1;
    SetText("a^2a");
    const Geometry g = Build();
    EXPECT_FLOAT_EQ(g.uv2[0].x, 0.25f);
    EXPECT_FLOAT_EQ(g.uv2[1].x, 1.25f);
    EXPECT_FLOAT_EQ(g.uv2[1].y, 1.0f);
    EXPECT_FLOAT_EQ(g.uv2[4].x, 0.5f);
}

// Commands of any shape, cut short at the end of the text included: none
// reads past the text, and bad ones paint in magenta.
TEST_F(SpriteTextGeomGenTest, MalformedCommandsPaintInTheErrorColour) {
    // Lengths are fixed: c takes 4 digits, C and g 8, G 16. So in "^cf00fb" the final b is text,
    // although it is also a hex digit. A command cut off by the end of the text vanishes with its
    // digits; a complete one with a bad digit vanishes too but paints both halves magenta. An
    // unknown letter or a final caret stays visible. The last literal is split because \xA9b would
    // be read as one escape.
    const struct {
        const char* source;
        const char32_t* shown;
        Color32 top;     // of the last glyph
        Color32 bottom;  // of the last glyph
    } cases[] = {
        {"a^cZZZZb", U"ab", kMagenta, kMagenta},
        {"a^cF0", U"a", kWhite, kWhite},
        {"a^C12345", U"a", kWhite, kWhite},
        {"^G0123456789abcde", U"", kWhite, kWhite},
        {"a^gF00F0Z0Fb", U"ab", kMagenta, kMagenta},
        {"a^gF00Fb", U"a", kWhite, kWhite},  // 4 of 8 digits: the command takes the rest
        {"^cf00fb", U"b", {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"^C00FF0080b", U"b", {0, 255, 0, 128}, {0, 255, 0, 128}},
        {"^G00FF00FFFF0000FFb", U"b", {0, 255, 0, 255}, {255, 0, 0, 255}},
        {"a^", U"a^", kWhite, kWhite},
        {"^^b", U"^b", kWhite, kWhite},
        {"^xb", U"^xb", kWhite, kWhite},
        {"^3b", U"b", kWhite, kWhite},
        {"^c\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "b",
         U"b", kMagenta, kMagenta},  // no hex digits, but four characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        SetText(c.source);
        EXPECT_EQ(std::u32string(data.FormattedTextCache().Chars()), std::u32string(c.shown));
        const Geometry g = Build();
        const int glyphs = static_cast<int>(std::u32string_view(c.shown).size());
        // A text that shows nothing has no last glyph, and the indices below would be negative.
        if (glyphs == 0) continue;
        EXPECT_EQ(g.color[4 * (glyphs - 1)], c.top);
        EXPECT_EQ(g.color[4 * (glyphs - 1) + 3], c.bottom);
    }
}

TEST_F(SpriteTextGeomGenTest, ColourTagsBecomeCommands) {
    // A text with a tag starts in the default colour and returns to it at the closing tag. Angle
    // brackets vanish even around an unknown tag, whose name stays: <i>b shows ib. A colour of an
    // unknown kind, or with a missing or unreadable rgb part, is dropped. Float components are
    // multiplied by 255 and truncated, so 0.5 gives 127 and 0.25 gives 63.
    const struct {
        const char* source;
        Color defaultColor;
        const char32_t* shown;
        Color32 first;
        Color32 last;
    } cases[] = {
        {"b<a", Color::white(), U"ba", kWhite, kWhite},
        {"<color=rgb(255;128;0)>b</color>a", Color::white(), U"ba", {255, 128, 0, 255}, kWhite},
        {"<color=hex(FF;00;80)>b", Color::white(), U"b", {255, 0, 128, 255}, {255, 0, 128, 255}},
        {"<color=flt(1;0.5;0)>b", Color::white(), U"b", {255, 127, 0, 255}, {255, 127, 0, 255}},
        {"<color=xyz(1;2;3)>b", Color::white(), U"b", kWhite, kWhite},
        {"<color=rgb(1;2)>b", Color::white(), U"b", kWhite, kWhite},
        {"<color=rgb(1;2;x)>b", Color::white(), U"b", kWhite, kWhite},
        {"<color=hex(F;00;80)>ba", Color::white(), U"ba", kMagenta, kMagenta},  // swallows no character
        {"<i>b</color>", Color(0.5f, 0.25f, 1, 1), U"ib", {127, 63, 255, 255}, {127, 63, 255, 255}},
        {"plain", Color(0.5f, 0.25f, 1, 1), U"plain", kWhite, kWhite},  // no tag: no default command
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // Has to be set before the text is formatted, because the default colour is written into
        // the formatted text as a command.
        data.colorS = c.defaultColor;
        SetText(c.source);
        EXPECT_EQ(std::u32string(data.FormattedTextCache().Chars()), std::u32string(c.shown));
        const Geometry g = Build();
        const int glyphs = static_cast<int>(std::u32string_view(c.shown).size());
        EXPECT_EQ(g.color[0], c.first);
        EXPECT_EQ(g.color[4 * (glyphs - 1)], c.last);
    }
}

TEST_F(SpriteTextGeomGenTest, EstimatedBoundsFollowTheAnchor) {
    // The command does not count, so two letters give a 20 x 10 box. Its centre lies half a box
    // from the anchor point: right and down for the upper left, left and up for the lower right.
    const struct {
        TextAnchor anchor;
        Vector3 center;
    } cases[] = {
        {TextAnchor::UpperLeft, {10, -5, 0}},
        {TextAnchor::MiddleCenter, {0, 0, 0}},
        {TextAnchor::LowerRight, {-10, 5, 0}},
    };
    for (const auto& c : cases) {
        data.anchor = c.anchor;
        const Bounds b = data.GetEstimatedMeshBoundsForString(std::string_view("a^c000Fa"));
        EXPECT_EQ(b.center, c.center);
        EXPECT_EQ(b.size(), Vector3(20, 10, 0));
    }
}

}  // namespace
