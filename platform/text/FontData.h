#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// One glyph of a bitmap font, in font units (pixels of the generated
// sheet). Corners are relative to the pen at the bottom of its line: p0 is
// the top-left corner, p1 the bottom-right; the baseline lies `descent`
// above the line's bottom. UV corners belong to p0 and p1, v growing up.
struct FontChar {
    Vector3 p0;
    Vector3 p1;
    Vector2 uv0;
    Vector2 uv1;
    bool flipped = false;
    std::array<Vector2, 4> gradientUv{};
    float advance = 0.0f;
    int channel = 0;
};

struct FontKerning {
    int c1 = 0;
    int c2 = 0;
    float amount = 0.0f;
};

// Bitmap font data: what text geometry reads (line height, glyphs, kerning)
// and the glyph sheet, made from a TrueType font (.ttf, .otf or a .ttc
// collection) of the game's fonts/ folder or of this machine. The sheet
// starts with the stand-in for missing glyphs; each character is added when
// first asked for (RequestCharacters, or GetChar and HasChar of a font made
// by Get), from the font itself or else from the first fallback font that
// has it, so Chinese text draws with real glyphs. A font of many sizes costs
// only the glyphs its texts use.
class FontData {
public:
    // Out of line, so fonts can also be filled in from other data than a
    // TrueType file (where the glyph source is not a complete type).
    FontData();
    ~FontData();
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;

    std::string name;
    int pointSize = 0;
    int version = 2;
    float lineHeight = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;     // below the baseline, positive
    Vector2 texelSize{1, 1};  // one sheet texel in font units
    bool isPacked = false;    // glyphs spread over the colour channels
    bool textureGradients = false;
    int gradientCount = 1;
    std::vector<FontKerning> kerning;  // in table order
    // Codes below chars.size() by index (entry 0 is the stand-in for missing
    // glyphs); other codes in charDict.
    std::vector<FontChar> chars;
    std::vector<bool> charPresent;
    std::unordered_map<int, FontChar> charDict;
    bool useDictionary = true;

    // The glyph sheet: RGBA, rows from the top. It grows downwards when
    // glyphs are added; every change (which also moves the v of the UVs)
    // raises textureVersion, so users re-read the glyphs and the sheet.
    int textureWidth = 0;
    int textureHeight = 0;
    // The sheet's pixels, textureWidth * textureHeight * 4 bytes. Glyphs are
    // placed when asked for and drawn here at the first read after that:
    // a font that is only measured never holds its pixels. Main thread.
    const std::vector<std::uint8_t>& texturePixels() const;
    int textureVersion = 0;
    // Raised only when the sheet grows taller, which moves every glyph's v;
    // a glyph added to the rows there are leaves the others' UVs as they are.
    int uvVersion = 0;

    // The glyph of a code, entry 0 when the font has none. Adding a glyph
    // can grow the sheet and move every glyph's v: ask for a text's
    // characters (RequestCharacters) before reading its glyphs.
    const FontChar& GetChar(int code) const;
    bool HasChar(int code) const;
    // The first kerning pair for (c1, c2), 0 when none.
    float GetKerning(int c1, int c2) const;

    // Adds the glyphs of these characters to the sheet when the font or a
    // fallback font has them; characters no font has keep using entry 0.
    // Only fonts made by Get can grow. Main thread.
    void RequestCharacters(std::u32string_view codes) const;

    // The font `fontName` (a file name without extension) rendered at
    // `pointSize`, made once per (font, size) and then shared. Null with an
    // error logged when the font cannot be read.
    static std::shared_ptr<const FontData> Get(std::string_view fontName, int pointSize);
    // The file of a font name: <dataPath>/fonts, then the font folder, then
    // the system's fonts (/usr/share/fonts and below), each as .ttf, .ttc or
    // .otf. Empty when there is none.
    static std::string FindFontFile(std::string_view fontName);
    // A system folder searched before the rest; Debian's DejaVu folder by
    // default.
    static const std::string& fontFolder();
    static void SetFontFolder(std::string folder);
    // Fonts asked, in order, for characters a font lacks.
    static const std::vector<std::string>& fallbackFonts();
    static void SetFallbackFonts(std::vector<std::string> names);
    static constexpr const char* kDefaultFont = "DejaVuSans";
    static constexpr const char* kDefaultFallbackFont = "wqy-microhei";

private:
    // In the sheet already; RequestOne adds a missing one when it can.
    bool Present(int code) const;
    void RequestOne(int code) const;

    struct GlyphSource;
    friend struct GlyphSource;
    std::unique_ptr<GlyphSource> source_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
