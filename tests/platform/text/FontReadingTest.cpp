// The game reads its fonts through FreeType itself; what it reads must be
// what the TrueType font library on SDL gave for the same faces (the game's
// look was made with it): every line figure, glyph box, advance, kerning pair
// and glyph pixel, for the game's fonts at the sizes its texts use.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SdlTtfLibrary.h"
#include "platform/text/FontData.h"
#include "platform/text/Utf8.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class FontReadingTest : public testsupport::EngineTest {};

// The characters of the game's texts and around them: ASCII, Latin-1,
// Cyrillic, the Chinese ones its texts hold, the stand-in glyph, and a few
// a shaper hides (soft hyphen, zero-width space, byte order mark).
std::u32string TableCharacters() {
    std::u32string codes;
    for (char32_t c = 32; c < 127; ++c) codes += c;
    for (char32_t c = 160; c < 256; ++c) codes += c;
    for (char32_t c = 0x400; c < 0x460; ++c) codes += c;
    codes += U"英尺距离金币提示适龄企鹅北极熊玩家游戏充值未成年人周岁，。：；、（）";
    codes += U"\uFFFD\u200B\uFEFF";
    return codes;
}

// The sizes the game's templates give its texts, and small ones its
// debug and canvas texts scale to.
constexpr int kSizes[] = {9, 13, 16, 22, 24, 26, 28, 29, 30, 32, 34, 36, 40, 44, 48, 52, 56, 72, 96};

std::string Utf8Of(char32_t code) {
    std::string s;
    AppendUtf8(s, code);
    return s;
}

struct SheetCell {
    int x0, y0, x1, y1;
};
SheetCell CellOf(const FontData& f, const FontChar& c) {
    return {
        static_cast<int>(c.uv0.x * f.textureWidth + 0.5f), static_cast<int>((1.0f - c.uv0.y) * f.textureHeight + 0.5f),
        static_cast<int>(c.uv1.x * f.textureWidth + 0.5f), static_cast<int>((1.0f - c.uv1.y) * f.textureHeight + 0.5f)};
}

// Pixels of the cell that differ from the library's drawing of the glyph.
int DifferingPixels(const FontData& f, const SheetCell& cell, TTF_Font* face, char32_t code) {
    SDL_Surface* s = TTF_RenderGlyph32_Blended(face, code, SDL_Color{255, 255, 255, 255});
    if (!s) return -1;
    int differing = 0;
    if (s->w != cell.x1 - cell.x0 || s->h != cell.y1 - cell.y0) {
        differing = s->w * s->h;
    } else {
        const std::vector<std::uint8_t>& sheet = f.texturePixels();
        for (int row = 0; row < s->h; ++row) {
            const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch);
            for (int col = 0; col < s->w; ++col) {
                Uint8 rgba[4];
                SDL_GetRGBA(src[col], s->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
                const std::size_t at = (static_cast<std::size_t>(cell.y0 + row) * f.textureWidth + (cell.x0 + col)) * 4;
                bool same = true;
                for (int k = 0; k < 4; ++k) same = same && sheet[at + k] == rgba[k];
                differing += !same;
            }
        }
    }
    SDL_FreeSurface(s);
    return differing;
}

TEST_F(FontReadingTest, FiguresAndPixelsAreThoseOfTheSdlFontLibrary) {
    if (!SdlTtfAvailable()) GTEST_SKIP() << "libSDL2_ttf-2.0.so.0 cannot be opened here: nothing to compare with";
    ASSERT_EQ(TTF_Init(), 0);
    const std::u32string codes = TableCharacters();
    // Each font as the main one: DejaVu with the Chinese fallback behind it,
    // and the fallback on its own.
    for (const char* name : {FontData::kDefaultFont, FontData::kDefaultFallbackFont}) {
        const std::string mainPath = FontData::FindFontFile(name);
        const std::string fallbackPath = FontData::FindFontFile(FontData::kDefaultFallbackFont);
        ASSERT_FALSE(mainPath.empty()) << name;
        const bool withFallback = std::string(name) != FontData::kDefaultFallbackFont;
        for (int size : kSizes) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size));
            TTF_Font* main = TTF_OpenFont(mainPath.c_str(), size);
            TTF_Font* fallback = withFallback ? TTF_OpenFont(fallbackPath.c_str(), size) : nullptr;
            ASSERT_NE(main, nullptr);
            ASSERT_EQ(fallback != nullptr, withFallback);
            TTF_SetFontHinting(main, TTF_HINTING_NORMAL);
            if (fallback) TTF_SetFontHinting(fallback, TTF_HINTING_NORMAL);

            auto f = FontData::Get(name, size);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->ascent, static_cast<float>(TTF_FontAscent(main)));
            EXPECT_EQ(f->descent, static_cast<float>(-TTF_FontDescent(main)));
            EXPECT_EQ(f->lineHeight, static_cast<float>(TTF_FontLineSkip(main)));

            f->RequestCharacters(codes);
            int mismatches = 0;
            std::string first;
            auto note = [&](char32_t code, const std::string& what) {
                if (mismatches++ == 0) {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "U+%04X ", static_cast<unsigned>(code));
                    first = hex + what;
                }
            };
            for (char32_t code : codes) {
                TTF_Font* face = TTF_GlyphIsProvided32(main, code)                   ? main
                                 : fallback && TTF_GlyphIsProvided32(fallback, code) ? fallback
                                                                                     : nullptr;
                const int key = static_cast<int>(code);
                if (f->HasChar(key) != (face != nullptr)) {
                    note(code, "provided");
                    continue;
                }
                if (!face) continue;
                int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
                ASSERT_EQ(TTF_GlyphMetrics32(face, code, &minx, &maxx, &miny, &maxy, &advance), 0);
                int w = 0, h = 0;
                ASSERT_EQ(TTF_SizeUTF8(face, Utf8Of(code).c_str(), &w, &h), 0);
                const FontChar& c = f->GetChar(key);
                const SheetCell cell = CellOf(*f, c);
                const bool drawn = code != U' ' && w > 0 && h > 0;
                const float shift = static_cast<float>(TTF_FontDescent(face) - TTF_FontDescent(main));
                if (c.advance != static_cast<float>(advance)) note(code, "advance");
                if (c.p0.x != static_cast<float>(std::min(0, minx))) note(code, "left edge");
                if (c.p1.y != shift) note(code, "baseline");
                if (cell.x1 - cell.x0 != (drawn ? w : 0)) note(code, "cell width");
                if (cell.y1 - cell.y0 != (drawn ? h : TTF_FontHeight(face))) note(code, "cell height");
                if (drawn && DifferingPixels(*f, cell, face, code) != 0) note(code, "pixels");
            }
            EXPECT_EQ(mismatches, 0) << "first: " << first;

            std::vector<FontKerning> expected;
            for (char32_t a = 33; a < 127; ++a) {
                for (char32_t b = 33; b < 127; ++b) {
                    if (int k = TTF_GetFontKerningSizeGlyphs32(main, a, b))
                        expected.push_back({static_cast<int>(a), static_cast<int>(b), static_cast<float>(k)});
                }
            }
            f->GetKerning('A', 'V');
            ASSERT_EQ(f->kerning.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(f->kerning[i].c1, expected[i].c1);
                EXPECT_EQ(f->kerning[i].c2, expected[i].c2);
                EXPECT_EQ(f->kerning[i].amount, expected[i].amount) << f->kerning[i].c1 << " " << f->kerning[i].c2;
            }
            TTF_CloseFont(main);
            if (fallback) TTF_CloseFont(fallback);
        }
    }
    TTF_Quit();
}

}  // namespace
