#include "platform/text/FontData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/serialization/Files.h"

namespace engine {
namespace {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

std::string g_fontFolder = kDejaVuFolder;
std::map<std::pair<std::string, int>, std::shared_ptr<const FontData>> g_fonts;
StaticReset reset_{"engine::FontData", [] {
                       g_fontFolder = kDejaVuFolder;
                       g_fonts.clear();
                   }};

// The codes every generated font carries: Latin, Cyrillic and the
// punctuation the game's texts use.
std::vector<char32_t> CharacterSet() {
    std::vector<char32_t> set;
    for (char32_t c = 32; c < 127; ++c) set.push_back(c);
    for (char32_t c = 160; c < 384; ++c) set.push_back(c);
    for (char32_t c = 0x400; c < 0x460; ++c) set.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2116})
        set.push_back(c);
    return set;
}

struct Cell {
    char32_t code = 0;
    SDL_Surface* surface = nullptr;
    int minx = 0;
    int advance = 0;
    int x = 0;
    int y = 0;
};

struct TtfSession {
    TtfSession() : ok(TTF_Init() == 0) {}
    ~TtfSession() {
        if (ok) TTF_Quit();
    }
    bool ok;
};

std::shared_ptr<const FontData> Generate(const std::string& fontName, int pointSize) {
    const std::string path = g_fontFolder + "/" + fontName + ".ttf";
    TtfSession ttf;
    if (!ttf.ok) {
        Debug::LogError(std::string("Font support could not start: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) {
        Debug::LogError("Font '" + fontName + "' could not be read from " + path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_NORMAL);

    auto data = std::make_shared<FontData>();
    data->name = fontName;
    data->pointSize = pointSize;
    data->ascent = static_cast<float>(TTF_FontAscent(font));
    data->descent = static_cast<float>(-TTF_FontDescent(font));
    data->lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    const int cellHeight = TTF_FontHeight(font);

    // Render every glyph the font has, then pack the cells in rows.
    std::vector<Cell> cells;
    const SDL_Color white{255, 255, 255, 255};
    std::vector<char32_t> codes = CharacterSet();
    codes.insert(codes.begin(), 0xFFFD);  // becomes entry 0
    for (char32_t code : codes) {
        if (!TTF_GlyphIsProvided32(font, code)) continue;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
        Cell cell;
        cell.code = code;
        cell.minx = minx;
        cell.advance = advance;
        if (code != U' ') cell.surface = TTF_RenderGlyph32_Blended(font, code, white);
        cells.push_back(cell);
    }
    constexpr int kSheetWidth = 1024;
    int x = 1, y = 1, rowHeight = 0;
    for (Cell& c : cells) {
        int w = c.surface ? c.surface->w : 0;
        int h = c.surface ? c.surface->h : 0;
        if (x + w + 1 > kSheetWidth) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        c.x = x;
        c.y = y;
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    int sheetHeight = 1;
    while (sheetHeight < y + rowHeight + 1) sheetHeight *= 2;
    data->textureWidth = kSheetWidth;
    data->textureHeight = sheetHeight;
    data->texturePixels.assign(static_cast<std::size_t>(kSheetWidth) * static_cast<std::size_t>(sheetHeight) * 4, 0);

    data->chars.assign(256, FontChar{});
    data->charPresent.assign(256, false);
    const float W = static_cast<float>(kSheetWidth), H = static_cast<float>(sheetHeight);
    bool haveFallback = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Cell& c = cells[i];
        int w = 0, h = cellHeight;
        if (SDL_Surface* s = c.surface) {
            w = s->w;
            h = s->h;
            SDL_LockSurface(s);
            for (int row = 0; row < s->h; ++row) {
                const auto* src =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch);
                for (int col = 0; col < s->w; ++col) {
                    Uint8 r, g, b, a;
                    SDL_GetRGBA(src[col], s->format, &r, &g, &b, &a);
                    std::size_t o =
                        (static_cast<std::size_t>(c.y + row) * kSheetWidth + static_cast<std::size_t>(c.x + col)) * 4;
                    data->texturePixels[o] = r;
                    data->texturePixels[o + 1] = g;
                    data->texturePixels[o + 2] = b;
                    data->texturePixels[o + 3] = a;
                }
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
            c.surface = nullptr;
        }
        // The rendered cell spans the whole line box; it starts left of the
        // pen when the glyph overhangs.
        FontChar fc;
        float left = static_cast<float>(std::min(0, c.minx));
        fc.p0 = {left, static_cast<float>(h), 0};
        fc.p1 = {left + static_cast<float>(w), 0, 0};
        fc.uv0 = {static_cast<float>(c.x) / W, 1.0f - static_cast<float>(c.y) / H};
        fc.uv1 = {static_cast<float>(c.x + w) / W, 1.0f - static_cast<float>(c.y + h) / H};
        fc.gradientUv = {fc.uv0, Vector2{fc.uv1.x, fc.uv0.y}, Vector2{fc.uv0.x, fc.uv1.y}, fc.uv1};
        fc.advance = static_cast<float>(c.advance);
        if (i == 0 && c.code == 0xFFFD) {
            data->chars[0] = fc;
            data->charPresent[0] = true;
            haveFallback = true;
            continue;
        }
        if (c.code < 256) {
            data->chars[c.code] = fc;
            data->charPresent[c.code] = true;
        } else {
            data->charDict[static_cast<int>(c.code)] = fc;
        }
    }
    if (!haveFallback && data->charPresent[U'?']) {
        data->chars[0] = data->chars[U'?'];
        data->charPresent[0] = true;
    }

    // Kerning pairs among the basic Latin letters, digits and punctuation.
    for (char32_t a = 33; a < 127; ++a) {
        for (char32_t b = 33; b < 127; ++b) {
            int k = TTF_GetFontKerningSizeGlyphs32(font, a, b);
            if (k != 0) data->kerning.push_back({static_cast<int>(a), static_cast<int>(b), static_cast<float>(k)});
        }
    }
    TTF_CloseFont(font);
    return data;
}

}  // namespace

const FontChar& FontData::GetChar(int code) const {
    if (code >= 0 && static_cast<std::size_t>(code) < chars.size() && charPresent[static_cast<std::size_t>(code)]) {
        return chars[static_cast<std::size_t>(code)];
    }
    if (useDictionary) {
        if (auto it = charDict.find(code); it != charDict.end()) return it->second;
    }
    static const FontChar kEmpty{};
    return chars.empty() ? kEmpty : chars[0];
}

bool FontData::HasChar(int code) const {
    if (code > 0 && static_cast<std::size_t>(code) < chars.size() && charPresent[static_cast<std::size_t>(code)])
        return true;
    return useDictionary && charDict.contains(code);
}

float FontData::GetKerning(int c1, int c2) const {
    for (const auto& k : kerning) {
        if (k.c1 == c1 && k.c2 == c2) return k.amount;
    }
    return 0.0f;
}

std::shared_ptr<const FontData> FontData::Get(std::string_view fontName, int pointSize) {
    std::string key(fontName);
    if (auto it = g_fonts.find({key, pointSize}); it != g_fonts.end()) return it->second;
    std::shared_ptr<const FontData> data;
    if (!IsPlainFileName(fontName)) {
        Debug::LogError("Font name '" + key + "' is not a plain file name");
    } else if (pointSize < 1 || pointSize > 512) {
        Debug::LogError("Font '" + key + "': size " + std::to_string(pointSize) + " is out of range (1 to 512)");
    } else {
        data = Generate(key, pointSize);
    }
    g_fonts.emplace(std::pair{key, pointSize}, data);
    return data;
}

const std::string& FontData::fontFolder() { return g_fontFolder; }
void FontData::SetFontFolder(std::string folder) { g_fontFolder = std::move(folder); }

}  // namespace engine
