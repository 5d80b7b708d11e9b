// Fonts from the game's folder and the system's, and characters the main
// font lacks drawn from a fallback font into the same sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SdlTtfLibrary.h"
#include "platform/resources/Template.h"
#include "platform/text/FontData.h"
#include "platform/text/TextMesh.h"
#include "platform/text/Utf8.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The fixture adds no members or set-up, so the tests share only what EngineTest gives them and
// otherwise make their own fonts and meshes.
class FontFallbackTest : public testsupport::EngineTest {};

// How many sheet texels under a glyph's UV box are mostly opaque.
int InkedTexels(const FontData& f, const FontChar& c) {
    // uv0 is the top left corner and uv1 the bottom right, while v counts upward and the rows are
    // stored from the top, hence 1 - v. In a sheet 512 high, v 0.75 is row 128. Adding 0.5 rounds
    // to the nearest texel, since the product may fall just short of a whole number.
    const int x0 = static_cast<int>(c.uv0.x * f.textureWidth + 0.5f);
    const int x1 = static_cast<int>(c.uv1.x * f.textureWidth + 0.5f);
    const int y0 = static_cast<int>((1.0f - c.uv0.y) * f.textureHeight + 0.5f);
    const int y1 = static_cast<int>((1.0f - c.uv1.y) * f.textureHeight + 0.5f);
    int inked = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Rows follow each other at four bytes per texel, with alpha last: texel (2, 1) of a
            // sheet 256 wide has its alpha at (256 + 2) * 4 + 3 = 1035.
            if (f.texturePixels()[(static_cast<std::size_t>(y) * f.textureWidth + x) * 4 + 3] > 128) ++inked;
        }
    }
    return inked;
}

// The test never calls RequestCharacters: setting the text and asking for its characters has to be
// enough to bring in the fallback's glyphs.
TEST_F(FontFallbackTest, ChineseTextDrawsWithRealGlyphsFromTheFallbackFont) {
    auto* mesh = GameObject::Create("Distance")->AddComponent<TextMesh>();
    ASSERT_TRUE(mesh->SetFont("DejaVuSans", 32));
    mesh->SetText("1234 英尺");
    // Four digits, a space and two Chinese characters. The count is of code points, as the text
    // takes 11 bytes in UTF-8.
    ASSERT_EQ(mesh->characterCount(), 7);
    const FontData& f = *mesh->font();
    const FontChar& missing = f.GetChar(0);
    for (char32_t code : {U'英', U'尺'}) {
        SCOPED_TRACE(static_cast<int>(code));
        ASSERT_TRUE(f.HasChar(static_cast<int>(code)));
        const FontChar& c = f.GetChar(static_cast<int>(code));
        // GetChar answers a missing code with a reference to entry 0, so a different address shows
        // that the character has its own entry. The UV check then shows that this entry has its
        // own picture too.
        EXPECT_NE(&c, &missing);
        EXPECT_NE(c.uv0, missing.uv0);
        // A full-width glyph: about one em wide, its ink filling much of its box.
        EXPECT_GT(c.advance, 24.0f);
        EXPECT_GT(InkedTexels(f, c), 60);
        // Its cell stands on the main font's baseline within a few pixels.
        EXPECT_NEAR(c.p1.y, 0.0f, 4.0f);
    }
    // Distinct pictures, not one stand-in box for both.
    EXPECT_NE(f.GetChar(U'英').uv0, f.GetChar(U'尺').uv0);
    // The space keeps its place in the list at index 4, which puts the two Chinese glyphs at 5 and
    // 6.
    const auto& glyphs = mesh->glyphs();
    EXPECT_EQ(glyphs[5].uv0, f.GetChar(U'英').uv0);
    EXPECT_EQ(glyphs[6].uv1, f.GetChar(U'尺').uv1);
    EXPECT_TRUE(log->messages(LogType::Error).empty());
}

TEST_F(FontFallbackTest, WithoutAFallbackMissingCharactersUseEntryZero) {
    // The list is emptied before the font is asked for, so the request below finds nothing behind
    // the main font.
    FontData::SetFallbackFonts({});
    auto f = FontData::Get("DejaVuSans", 20);
    ASSERT_TRUE(f);
    f->RequestCharacters(U"英");
    EXPECT_FALSE(f->HasChar(U'英'));
    // Comparing addresses shows that the answer is entry 0 itself and not an entry that looks like
    // it.
    EXPECT_EQ(&f->GetChar(U'英'), &f->GetChar(0));
}

TEST_F(FontFallbackTest, FontsComeFromTheGamesFolderAndFromCollections) {
    const std::string data = dataDir() + "/data";
    std::filesystem::create_directories(data + "/fonts");
    // copy_file throws if the target exists, so the data folder must not already hold this font.
    // The new name tells the copy apart from DejaVuSans in the font folder.
    std::filesystem::copy_file(FontData::fontFolder() + "/DejaVuSans.ttf", data + "/fonts/GameFont.ttf");
    Application::SetDataPath(data);
    EXPECT_EQ(FontData::FindFontFile("GameFont"), data + "/fonts/GameFont.ttf");
    auto game = FontData::Get("GameFont", 16);
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->HasChar('A'));

    // A .ttc collection from the system's fonts.
    EXPECT_EQ(std::filesystem::path(FontData::FindFontFile("wqy-microhei")).extension(), ".ttc");
    auto cjk = FontData::Get("wqy-microhei", 16);
    ASSERT_TRUE(cjk);
    cjk->RequestCharacters(U"尺");
    EXPECT_TRUE(cjk->HasChar(U'尺'));
    // Joined to the game's fonts folder, this name would lead to the GameFont.ttf copied above, so
    // the empty answer comes from refusing the name, not from a file that isn't there.
    EXPECT_EQ(FontData::FindFontFile("../fonts/GameFont"), "");

    // Templates name the font; its Chinese text gets real glyphs.
    std::filesystem::create_directories(data + "/templates");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Instantiate reads it.
    std::ofstream(data + "/templates/Notice.json") << R"({"name": "Notice", "components": [
        {"type": "TextMesh", "fields": {"font": "GameFont", "fontSize": 18, "text": "提示"}}]})";
    auto* notice = Instantiate<TextMesh>("Notice");
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->font(), nullptr);
    EXPECT_EQ(notice->font()->name, "GameFont");
    EXPECT_EQ(notice->font()->pointSize, 18);
    ASSERT_EQ(notice->characterCount(), 2);
    // GameFont is a copy of DejaVuSans, so this glyph has to come from the fallback, which must
    // serve fonts from the game's folder as well.
    EXPECT_TRUE(notice->font()->HasChar(U'提'));
    EXPECT_NE(notice->glyphs()[0].uv0, notice->font()->GetChar(0).uv0);
}

TEST_F(FontFallbackTest, AGrowingSheetKeepsEarlierGlyphsAndTheirMeshesRight) {
    auto* mesh = GameObject::Create("Label")->AddComponent<TextMesh>();
    ASSERT_TRUE(mesh->SetFont("DejaVuSans", 24));
    // One glyph from the main font and one from the fallback, so both kinds are followed through
    // the growth.
    mesh->SetText("M英");
    ASSERT_EQ(mesh->characterCount(), 2);
    auto f = mesh->font();
    // Taken after the first text is placed, so that any change seen later is due to the large
    // request alone.
    const int height = f->textureHeight;
    const int version = f->textureVersion;
    // The ink count doesn't depend on where the cell lies, so it can be compared before and after
    // the UVs move.
    const int inkM = InkedTexels(*f, f->GetChar('M'));
    EXPECT_GT(inkM, 20);

    std::u32string many;
    // The codes run from U+4E00 to U+511F. The mesh's own 英 (U+82F1) lies outside them and so
    // isn't asked for again.
    for (char32_t c = 0x4E00; c < 0x4E00 + 800; ++c) many += c;
    f->RequestCharacters(many);
    EXPECT_GT(f->textureHeight, height);
    EXPECT_GT(f->textureVersion, version);
    // The box is worked out anew from the new UVs and height. A cell at row 10 has v 0.961 in a
    // sheet 256 high and 0.980 in one 512 high; if the v were left as it was, the box would cover
    // other texels.
    EXPECT_EQ(InkedTexels(*f, f->GetChar('M')), inkM);
    EXPECT_GT(InkedTexels(*f, f->GetChar(0x4E00 + 799)), 0);
    // The mesh placed before the growth picks up the moved UVs.
    EXPECT_EQ(mesh->glyphs()[0].uv1, f->GetChar('M').uv1);
    EXPECT_EQ(mesh->glyphs()[1].uv0, f->GetChar(U'英').uv0);
}

}  // namespace

namespace {

TEST_F(FontFallbackTest, KerningPairsAreReadAtTheFirstQuestionAndAnsweredFromTheTable) {
    auto f = FontData::Get("DejaVuSans", 40);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->kerning.empty());  // making the font reads no pairs
    const float av = f->GetKerning('A', 'V');
    ASSERT_FALSE(f->kerning.empty());
    EXPECT_LT(av, 0.0f);  // the face tucks V under A
    const std::size_t pairs = f->kerning.size();
    // Every pair read must be found again with its exact amount, which also rules out two entries
    // for one pair with different amounts.
    for (const FontKerning& k : f->kerning) EXPECT_EQ(f->GetKerning(k.c1, k.c2), k.amount);
    // A pair that isn't in the table answers 0, and the size check below shows that such a miss
    // neither adds an entry nor reads the table again.
    EXPECT_EQ(f->GetKerning('A', '\n'), 0.0f);
    EXPECT_EQ(f->kerning.size(), pairs);  // read once
}

// A glyph's cell in the sheet holds the face's rendered glyph, pixel for pixel.
TEST_F(FontFallbackTest, AGlyphsCellHoldsTheRenderedGlyph) {
    auto f = FontData::Get("DejaVuSans", 40);
    ASSERT_TRUE(f);
    const FontChar& c = f->GetChar('g');
    // This has to come before TTF_Init, which returns -1 without the library and would turn the
    // skip into a failure.
    if (!SdlTtfAvailable()) GTEST_SKIP() << "libSDL2_ttf-2.0.so.0 cannot be opened here: nothing to compare with";
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(FontData::FindFontFile("DejaVuSans").c_str(), 40);
    ASSERT_NE(font, nullptr);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, U'g', SDL_Color{255, 255, 255, 255});
    ASSERT_NE(s, nullptr);
    const int x0 = static_cast<int>(c.uv0.x * f->textureWidth + 0.5f);
    const int y0 = static_cast<int>((1.0f - c.uv0.y) * f->textureHeight + 0.5f);
    int differing = 0;
    int inked = 0;
    for (int row = 0; row < s->h; ++row) {
        // Surface rows are pitch bytes apart, which can be more than w * 4, so the step is made in
        // bytes before the cast to whole pixels.
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch);
        for (int col = 0; col < s->w; ++col) {
            Uint8 rgba[4];
            SDL_GetRGBA(src[col], s->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
            const std::size_t at = (static_cast<std::size_t>(y0 + row) * f->textureWidth + (x0 + col)) * 4;
            // This counts channels, so one wrong pixel can add up to four. Fully transparent
            // texels must match in colour as well.
            for (int k = 0; k < 4; ++k) differing += f->texturePixels()[at + k] != rgba[k];
            inked += rgba[3] > 128;
        }
    }
    EXPECT_EQ(differing, 0);
    // Without this, two blank pictures would pass as equal.
    EXPECT_GT(inked, 0);
    SDL_FreeSurface(s);
    TTF_CloseFont(font);
    TTF_Quit();
}

// Glyphs are placed when asked for and drawn at the sheet's next read: asked
// for in two rounds with a read between (the sheet grows after its pixels
// exist), every cell, from the main font or the fallback, is the size of the
// face's rendered glyph and holds it pixel for pixel.
TEST_F(FontFallbackTest, GlyphsPlacedBeforeAReadAreDrawnAtIt) {
    auto f = FontData::Get("DejaVuSans", 36);
    ASSERT_TRUE(f);
    if (!SdlTtfAvailable()) GTEST_SKIP() << "libSDL2_ttf-2.0.so.0 cannot be opened here: nothing to compare with";
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* main = TTF_OpenFont(FontData::FindFontFile("DejaVuSans").c_str(), 36);
    TTF_Font* fallback = TTF_OpenFont(FontData::FindFontFile(FontData::kDefaultFallbackFont).c_str(), 36);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(fallback, nullptr);
    const std::u32string rounds[] = {U"Ag,1 Wj", U"英尺@%~qQ{}0987654321abcdefghijklmnopqrstuvwxyz距离金币"};
    // Collects the codes of both rounds, so the first round's cells are compared again after the
    // second has been placed.
    std::u32string asked;
    for (const std::u32string& round : rounds) {
        f->RequestCharacters(round);
        asked += round;
        // This read draws the glyphs just placed. It is taken again in each round, and the codes
        // compared below are all placed already, so GetChar adds none while the reference is in
        // use.
        const std::vector<std::uint8_t>& sheet = f->texturePixels();
        ASSERT_EQ(sheet.size(), static_cast<std::size_t>(f->textureWidth) * f->textureHeight * 4);
        for (char32_t code : asked) {
            if (code == U' ') continue;
            SCOPED_TRACE(static_cast<int>(code));
            // The main font is preferred and the fallback used only for what it lacks, the order
            // FontData must follow for the pictures to agree.
            TTF_Font* face = TTF_GlyphIsProvided32(main, code) ? main : fallback;
            SDL_Surface* s = TTF_RenderGlyph32_Blended(face, code, SDL_Color{255, 255, 255, 255});
            ASSERT_NE(s, nullptr);
            const FontChar& c = f->GetChar(static_cast<int>(code));
            const int x0 = static_cast<int>(c.uv0.x * f->textureWidth + 0.5f);
            const int x1 = static_cast<int>(c.uv1.x * f->textureWidth + 0.5f);
            const int y0 = static_cast<int>((1.0f - c.uv0.y) * f->textureHeight + 0.5f);
            const int y1 = static_cast<int>((1.0f - c.uv1.y) * f->textureHeight + 0.5f);
            EXPECT_EQ(x1 - x0, s->w);
            EXPECT_EQ(y1 - y0, s->h);
            int differing = 0;
            // The smaller of the two sizes bounds the loops, so a cell of the wrong size is
            // reported by the checks above without reading past the surface.
            for (int row = 0; row < std::min(s->h, y1 - y0); ++row) {
                const auto* src =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch);
                for (int col = 0; col < std::min(s->w, x1 - x0); ++col) {
                    Uint8 rgba[4];
                    SDL_GetRGBA(src[col], s->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
                    const std::size_t at = (static_cast<std::size_t>(y0 + row) * f->textureWidth + (x0 + col)) * 4;
                    for (int k = 0; k < 4; ++k) differing += sheet[at + k] != rgba[k];
                }
            }
            EXPECT_EQ(differing, 0);
            SDL_FreeSurface(s);
        }
    }
    // Fonts are closed before TTF_Quit, as they need the library still initialised.
    TTF_CloseFont(main);
    TTF_CloseFont(fallback);
    TTF_Quit();
}

}  // namespace
