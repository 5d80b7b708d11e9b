/*
 * Checks how TextMesh lays out text and how the FontData behind it makes and keeps glyphs. The
 * mesh tests set font, text, anchor, spacing and limit, then read the bounds or the placed glyphs;
 * one holds them to SDL_ttf's own measure of the same font file and is skipped without that
 * library. The font tests go to FontData directly and compare its entries, UVs and version
 * counters before and after a request, so the order of the requests matters there. The last test
 * covers the UTF-8 decoder on its own.
 */
#include "SdlTtfLibrary.h"
#include "platform/text/FontData.h"
#include "platform/text/TextMesh.h"
#include "platform/text/Utf8.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TextMeshTest : public testsupport::EngineTest {};

// What SDL_ttf itself says of a text: line skip and laid-out width.
struct TtfMeasure {
    int lineSkip = 0;
    int width = 0;
};
// If the library or the font can't be opened, both figures stay 0 and the caller's comparisons
// fail. Init and quit are paired within the call, so nothing stays open between cases.
TtfMeasure MeasureWithTtf(const char* font, int size, const char* text) {
    TtfMeasure m;
    if (TTF_Init() != 0) return m;
    std::string path = FontData::fontFolder() + "/" + font + ".ttf";
    if (TTF_Font* f = TTF_OpenFont(path.c_str(), size)) {
        TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
        // Kerning would pull some pairs together and change the width, so it is turned off before
        // the text is measured.
        TTF_SetFontKerning(f, 0);
        m.lineSkip = TTF_FontLineSkip(f);
        int h = 0;
        TTF_SizeUTF8(f, text, &m.width, &h);
        TTF_CloseFont(f);
    }
    TTF_Quit();
    return m;
}

TEST_F(TextMeshTest, BoundsOfAKnownStringMatchTheTrueTypeLayout) {
    if (!SdlTtfAvailable()) GTEST_SKIP() << "libSDL2_ttf-2.0.so.0 cannot be opened here: nothing to compare with";
    struct Case {
        const char* font;
        int size;
        const char* text;
    };
    const Case cases[] = {
        {"DejaVuSans", 32, "Hello, World"}, {"DejaVuSansMono", 20, "Coins 1234567"}, {"DejaVuSans-Bold", 24, "Play"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto* mesh = GameObject::Create("Label")->AddComponent<TextMesh>();
        ASSERT_TRUE(mesh->SetFont(c.font, c.size));
        mesh->SetMaxChars(100);
        mesh->SetText(c.text);
        TtfMeasure ttf = MeasureWithTtf(c.font, c.size, c.text);
        Bounds b = mesh->GetMeshBounds();
        EXPECT_FLOAT_EQ(mesh->font()->lineHeight, static_cast<float>(ttf.lineSkip));
        EXPECT_NEAR(b.size().x, static_cast<float>(ttf.width), 2.0f);
        EXPECT_FLOAT_EQ(b.size().y, static_cast<float>(ttf.lineSkip));
        // Bytes and characters are the same number here only because all three texts are ASCII.
        EXPECT_EQ(mesh->characterCount(), static_cast<int>(std::string(c.text).size()));
    }
}

// In a monospace font each expected width is a number of characters times one advance.
TEST_F(TextMeshTest, LinesAnchorsSpacingAndTheCharacterLimit) {
    auto* mesh = GameObject::Create("Label")->AddComponent<TextMesh>();
    ASSERT_TRUE(mesh->SetFont("DejaVuSansMono", 20));
    const float adv = mesh->font()->GetChar('W').advance;
    const float L = mesh->font()->lineHeight;
    EXPECT_EQ(mesh->font()->GetChar('i').advance, adv);  // monospace

    struct Case {
        const char* text;
        TextAnchor anchor;
        float spacing, lineSpacing;
        int maxChars;
        Vector3 center, size;
    };
    // The anchor lies at the origin and y points up, so "WWW" from the upper left is centred at
    // (1.5 adv, -L / 2). Line spacing is added between lines, once for two lines: 2 * L + 4.
    // Character spacing follows every character, the last included, so "ab" is 2 * (adv + 3) wide.
    // The limit cuts "abcdef" to four, and an empty text is still one line high.
    const Case cases[] = {
        {"WWW", TextAnchor::UpperLeft, 0, 0, 64, {1.5f * adv, -L / 2, 0}, {3 * adv, L, 0}},
        {"iii\nWW", TextAnchor::MiddleCenter, 0, 4, 64, {0, 0, 0}, {3 * adv, 2 * L + 4, 0}},
        {"ab", TextAnchor::LowerRight, 3, 0, 64, {-(adv + 3), L / 2, 0}, {2 * (adv + 3), L, 0}},
        {"abcdef", TextAnchor::UpperLeft, 0, 0, 4, {2 * adv, -L / 2, 0}, {4 * adv, L, 0}},
        {"", TextAnchor::UpperLeft, 0, 0, 64, {0, -L / 2, 0}, {0, L, 0}},
    };
    // One mesh serves all cases, so every property is set each time; otherwise the spacing of 3
    // would carry over into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        mesh->SetText(c.text);
        mesh->SetAnchor(c.anchor);
        mesh->SetSpacing(c.spacing);
        mesh->SetLineSpacing(c.lineSpacing);
        mesh->SetMaxChars(c.maxChars);
        Bounds b = mesh->GetMeshBounds();
        EXPECT_NEAR(b.center.x, c.center.x, 1e-3f);
        EXPECT_NEAR(b.center.y, c.center.y, 1e-3f);
        EXPECT_NEAR(b.size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-3f);
    }
    // Centred lines: the shorter second line starts half its shortfall in.
    mesh->SetText("iii\nW");
    mesh->SetAnchor(TextAnchor::UpperCenter);
    // Line spacing isn't set again: the last case left it at 0, which the -2 * L below relies on.
    mesh->SetSpacing(0);
    mesh->SetMaxChars(64);
    const auto& g = mesh->glyphs();
    // The line break makes no glyph, so the W of the second line is at index 3.
    ASSERT_EQ(g.size(), 4u);
    const FontChar& w = mesh->font()->GetChar('W');
    // A line one advance wide starts at -adv / 2 and one of three at -1.5 * adv; with an advance
    // of 12 that is -6 and -18. The glyph's own left edge is then added.
    EXPECT_NEAR(g[3].p0.x, -adv / 2 + w.p0.x, 1e-3f);
    EXPECT_NEAR(g[3].p1.y, -2 * L + w.p1.y, 1e-3f);
    EXPECT_NEAR(g[0].p0.x, -1.5f * adv + mesh->font()->GetChar('i').p0.x, 1e-3f);
}

TEST_F(TextMeshTest, FontsAreMadeOncePerFontAndSizeAndMissingGlyphsUseEntryZero) {
    auto a = FontData::Get("DejaVuSans", 16);
    ASSERT_TRUE(a);
    EXPECT_EQ(FontData::Get("DejaVuSans", 16), a);
    EXPECT_NE(FontData::Get("DejaVuSans", 17), a);
    EXPECT_TRUE(a->HasChar(U'Ж'));
    // A glyph is made when first asked for; a code no font has is entry 0.
    EXPECT_FALSE(a->HasChar(0x10FFFD));
    EXPECT_EQ(&a->GetChar(0x10FFFD), &a->GetChar(0));
    EXPECT_GT(a->GetChar(0).advance, 0.0f);
    // The sheet holds the glyph's pixels where its UVs say.
    const FontChar& m = a->GetChar('M');
    int x = static_cast<int>((m.uv0.x + m.uv1.x) * 0.5f * a->textureWidth);
    int y = static_cast<int>((1.0f - (m.uv0.y + m.uv1.y) * 0.5f) * a->textureHeight);
    int alpha = 0;
    // The centre of an M may fall between its strokes, so the strongest alpha of seven
    // neighbouring texels is taken.
    for (int dx = -3; dx <= 3; ++dx) {
        alpha =
            std::max<int>(alpha, a->texturePixels()[(static_cast<std::size_t>(y) * a->textureWidth + x + dx) * 4 + 3]);
    }
    EXPECT_GT(alpha, 128);

    // Each refused request gives null and logs an error. The texts are matched as parts of the
    // logged message.
    for (auto [name, size, error] : {std::tuple{"NoSuchFont", 16, "Font 'NoSuchFont' could not be read"},
                                     std::tuple{"../dejavu/DejaVuSans", 16, "is not a plain file name"},
                                     std::tuple{"DejaVuSans", 0, "size 0 is out of range"}}) {
        EXPECT_EQ(FontData::Get(name, size), nullptr);
        EXPECT_TRUE(log->Contains(LogType::Error, error)) << name;
    }
}

TEST_F(TextMeshTest, GlyphsAreMadeWhenFirstAskedAndOnlyATallerSheetMovesTheirUvs) {
    auto font = FontData::Get("DejaVuSans", 20);
    ASSERT_TRUE(font);
    const int sheetVersion = font->textureVersion, uvVersion = font->uvVersion, height = font->textureHeight;
    // A copy, not a reference, because the old UVs are needed after the entry itself has changed.
    const FontChar a = font->GetChar('A');  // made now, into the rows the sheet has
    EXPECT_TRUE(font->HasChar('A'));
    EXPECT_GT(font->textureVersion, sheetVersion);
    EXPECT_EQ(font->textureHeight, height);
    EXPECT_EQ(font->uvVersion, uvVersion) << "the rows were there: no glyph moved";
    EXPECT_EQ(font->GetChar('A').uv0, a.uv0);

    // Enough glyphs to fill the sheet's rows: it grows, and every v moves.
    std::u32string many;
    for (char32_t c = 0x400; c < 0x500; ++c) many.push_back(c);
    font->RequestCharacters(many);
    ASSERT_GT(font->textureHeight, height);
    EXPECT_GT(font->uvVersion, uvVersion);
    // The sheet grows in height only, so u stays. v is 1 - row / height: row 10 goes from 0.922 at
    // height 128 to 0.961 at 256.
    EXPECT_EQ(font->GetChar('A').uv0.x, a.uv0.x);
    EXPECT_NE(font->GetChar('A').uv0.y, a.uv0.y);
}

TEST_F(TextMeshTest, Utf8DecodingReplacesMalformedSequences) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::u32string{U'a', 0xE9, 0x20AC}));
    // A lead byte with nothing after it gives a single replacement character.
    EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string{0xFFFD});
    // C0 AF would spell '/' in two bytes. Each byte is replaced by itself and decoding goes on at
    // the next, so the '!' survives; the surrogate U+D800 below gives three replacements in the
    // same way.
    EXPECT_EQ(DecodeUtf8("\xC0\xAF!"), (std::u32string{0xFFFD, 0xFFFD, U'!'}));       // overlong form
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
}

}  // namespace
