#include "platform/text/FontData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/serialization/Files.h"
#include "platform/text/Utf8.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kSystemFonts = "/usr/share/fonts";
constexpr const char* kFontExtensions[] = {".ttf", ".ttc", ".otf"};
constexpr int kSheetWidth = 1024;

std::vector<std::string> DefaultFallbacks() { return {FontData::kDefaultFallbackFont}; }

std::string g_fontFolder = kDejaVuFolder;
std::vector<std::string> g_fallbacks = DefaultFallbacks();
std::map<std::pair<std::string, int>, std::shared_ptr<const FontData>> g_fonts;
std::map<std::string, std::string, std::less<>> g_systemFiles;  // the system's fonts do not change during a run

std::string FileIn(const std::string& folder, const std::string& name) {
    std::error_code ec;
    for (const char* ext : kFontExtensions) {
        std::string path = folder + "/" + name + ext;
        if (fs::is_regular_file(path, ec)) return path;
    }
    return {};
}

// A font file mapped into memory once and shared by every size made from
// it: the glyph reader then never seeks and reads through the file, and
// only the pages it touches are resident.
class FontFile {
public:
    static std::shared_ptr<FontFile> Open(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat info {};
        std::shared_ptr<FontFile> file;
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            void* at = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) file.reset(new FontFile(at, static_cast<std::size_t>(info.st_size)));
        }
        ::close(fd);
        return file;
    }
    ~FontFile() { ::munmap(data_, size_); }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // A font read from the mapping; it must not outlive this file.
    TTF_Font* OpenFace(int pointSize) const {
        SDL_RWops* rw = SDL_RWFromConstMem(data_, static_cast<int>(size_));
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pointSize) : nullptr;
        if (font) TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
        return font;
    }

private:
    FontFile(void* data, std::size_t size) : data_(data), size_(size) {}
    void* data_;
    std::size_t size_;
};

std::map<std::string, std::weak_ptr<FontFile>, std::less<>> g_files;  // live mappings by path

std::shared_ptr<FontFile> MapFontFile(const std::string& path) {
    if (auto it = g_files.find(path); it != g_files.end()) {
        if (auto live = it->second.lock()) return live;
    }
    auto file = FontFile::Open(path);
    if (file) g_files[path] = file;
    return file;
}

StaticReset reset_{"engine::FontData", [] {
                       g_fontFolder = kDejaVuFolder;
                       g_fallbacks = DefaultFallbacks();
                       g_fonts.clear();
                       g_systemFiles.clear();
                       g_files.clear();
                   }};

std::string FileBelow(const std::string& root, const std::string& name) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().stem() != name) continue;
        const std::string ext = it->path().extension().string();
        for (const char* known : kFontExtensions) {
            if (ext == known) return it->path().string();
        }
    }
    return {};
}

}  // namespace

// [SECTION] The open fonts behind one FontData and its sheet's packing

struct FontData::GlyphSource {
    struct Face {
        TTF_Font* font = nullptr;
        float baselineShift = 0.0f;      // lifts this face's cells onto the main font's baseline
        std::shared_ptr<FontFile> file;  // the bytes the font reads from
    };
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    bool ttf = TTF_Init() == 0;  // counted by SDL_ttf, so every source keeps it up
    std::vector<Face> faces;     // the font itself first, then the fallbacks
    int x = 1, y = 1, rowHeight = 0;
    std::map<int, Rect> rects;  // sheet place of each glyph, by code; -1 is entry 0
    int entryZeroCopyOf = -1;   // entry 0 borrowed from this code's glyph
    std::unordered_set<int> unavailable;
    bool kerningRead = false;
    // Glyphs placed on the sheet but not yet drawn into its pixels: a sheet
    // is drawn when something first reads it, so a run that never draws
    // (headless) never rasterises a glyph nor holds the pixels.
    struct Pending {
        std::size_t face = 0;
        char32_t code = 0;
        Rect rect;
    };
    std::vector<Pending> pending;

    // The font `fontName` at `pointSize` with its fallbacks open; null with
    // an error logged when the font cannot be read.
    static std::shared_ptr<const FontData> Make(const std::string& fontName, int pointSize);

    ~GlyphSource() {
        for (Face& f : faces) TTF_CloseFont(f.font);
        faces.clear();  // the fonts go before their files
        if (ttf) TTF_Quit();
    }

    static FontChar* Slot(FontData& d, int key) {
        if (key < 0) return &d.chars[0];
        if (static_cast<std::size_t>(key) < d.chars.size()) return &d.chars[static_cast<std::size_t>(key)];
        return &d.charDict[key];
    }

    static std::size_t SheetBytes(const FontData& d) {
        return static_cast<std::size_t>(d.textureWidth) * static_cast<std::size_t>(d.textureHeight) * 4;
    }

    static void SetUv(FontChar& fc, const Rect& r, float W, float H) {
        fc.uv0 = {static_cast<float>(r.x) / W, 1.0f - static_cast<float>(r.y) / H};
        fc.uv1 = {static_cast<float>(r.x + r.w) / W, 1.0f - static_cast<float>(r.y + r.h) / H};
        fc.gradientUv = {fc.uv0, Vector2{fc.uv1.x, fc.uv0.y}, Vector2{fc.uv0.x, fc.uv1.y}, fc.uv1};
    }

    // Makes the sheet at least `height` rows tall; rows are added at the
    // bottom, so pixels stay where they are and only the v of UVs moves.
    void Grow(FontData& d, int height) {
        int h = std::max(d.textureHeight, 64);
        while (h < height) h *= 2;
        if (h == d.textureHeight) return;
        ++d.uvVersion;
        d.textureWidth = kSheetWidth;
        d.textureHeight = h;
        if (!d.pixels_.empty()) d.pixels_.resize(SheetBytes(d), 0);
        const float W = static_cast<float>(kSheetWidth), H = static_cast<float>(h);
        for (const auto& [key, r] : rects) SetUv(*Slot(d, key), r, W, H);
        if (entryZeroCopyOf >= 0) d.chars[0] = *Slot(d, entryZeroCopyOf);
    }

    // Sizes the pixels to the sheet and draws the glyphs still waiting.
    void Draw(FontData& d) {
        if (d.pixels_.size() != SheetBytes(d)) d.pixels_.resize(SheetBytes(d), 0);
        const SDL_Color white{255, 255, 255, 255};
        for (const Pending& p : pending) {
            if (SDL_Surface* s = TTF_RenderGlyph32_Blended(faces[p.face].font, p.code, white)) {
                Blit(d, s, p.rect);
                SDL_FreeSurface(s);
            }
        }
        pending.clear();
    }

    void Blit(FontData& d, SDL_Surface* s, const Rect& r) {
        SDL_LockSurface(s);
        const SDL_PixelFormat* f = s->format;
        // The cell was sized by the same measure the drawing takes; clipped
        // to it all the same, so a library that disagrees cannot write past it.
        const int rows = std::min(s->h, r.h), cols = std::min(s->w, r.w);
        // Eight bits a channel, alpha included (the blended glyphs' form):
        // each channel is its masked byte, which is what SDL_GetRGBA returns,
        // without a library call a pixel.
        const bool bytes =
            f->BytesPerPixel == 4 && f->Amask != 0 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 && f->Aloss == 0;
        const Uint32 rm = f->Rmask, gm = f->Gmask, bm = f->Bmask, am = f->Amask;
        const Uint8 rs = f->Rshift, gs = f->Gshift, bs = f->Bshift, as = f->Ashift;
        for (int row = 0; row < rows; ++row) {
            const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch);
            Uint8* dst = d.pixels_.data() +
                         (static_cast<std::size_t>(r.y + row) * kSheetWidth + static_cast<std::size_t>(r.x)) * 4;
            if (bytes) {
                for (int col = 0; col < cols; ++col, dst += 4) {
                    const Uint32 px = src[col];
                    dst[0] = static_cast<Uint8>((px & rm) >> rs);
                    dst[1] = static_cast<Uint8>((px & gm) >> gs);
                    dst[2] = static_cast<Uint8>((px & bm) >> bs);
                    dst[3] = static_cast<Uint8>((px & am) >> as);
                }
            } else {
                for (int col = 0; col < cols; ++col, dst += 4)
                    SDL_GetRGBA(src[col], f, &dst[0], &dst[1], &dst[2], &dst[3]);
            }
        }
        SDL_UnlockSurface(s);
    }

    // Kerning pairs among the basic Latin letters, digits and punctuation of
    // the font itself. Read at the first kerning question, not when the font
    // is made: asking the face for every pair is most of a font's making,
    // and most texts never kern.
    void ReadKerning(FontData& d) {
        kerningRead = true;
        if (faces.empty()) return;
        TTF_Font* font = faces.front().font;
        for (char32_t a = 33; a < 127; ++a) {
            for (char32_t b = 33; b < 127; ++b) {
                int k = TTF_GetFontKerningSizeGlyphs32(font, a, b);
                if (k != 0) d.kerning.push_back({static_cast<int>(a), static_cast<int>(b), static_cast<float>(k)});
            }
        }
    }

    // Places the glyph of `code` from the first face that has it on the
    // sheet, under `key` (the code, or -1 for entry 0), to be drawn when the
    // sheet is read. False when no face has it.
    bool Add(FontData& d, char32_t code, int key) {
        std::size_t faceIndex = 0;
        while (faceIndex < faces.size() && !TTF_GlyphIsProvided32(faces[faceIndex].font, code)) ++faceIndex;
        if (faceIndex == faces.size()) return false;
        const Face* face = &faces[faceIndex];
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(face->font, code, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
        // The glyph's drawing is as large as the library measures its text
        // of one character; a text of no width draws nothing.
        int w = 0, h = 0;
        bool drawn = false;
        if (code != U' ') {
            std::string utf8;
            AppendUtf8(utf8, code);
            drawn = TTF_SizeUTF8(face->font, utf8.c_str(), &w, &h) == 0 && w > 0 && h > 0;
        }
        Rect r;
        r.w = drawn ? w : 0;
        r.h = drawn ? h : TTF_FontHeight(face->font);
        const int rowsUsed = drawn ? r.h : 0;
        if (x + r.w + 1 > kSheetWidth) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + 1;
        rowHeight = std::max(rowHeight, rowsUsed);
        Grow(d, y + rowHeight + 1);
        if (drawn) pending.push_back({faceIndex, code, r});
        // The rendered cell spans the face's whole line box; it starts left
        // of the pen when the glyph overhangs.
        FontChar fc;
        const float left = static_cast<float>(std::min(0, minx));
        fc.p0 = {left, static_cast<float>(r.h) + face->baselineShift, 0};
        fc.p1 = {left + static_cast<float>(r.w), face->baselineShift, 0};
        fc.advance = static_cast<float>(advance);
        SetUv(fc, r, static_cast<float>(d.textureWidth), static_cast<float>(d.textureHeight));
        if (key >= 0 && static_cast<std::size_t>(key) < d.chars.size())
            d.charPresent[static_cast<std::size_t>(key)] = true;
        *Slot(d, key) = fc;
        rects[key] = r;
        return true;
    }
};

FontData::FontData() = default;
FontData::~FontData() = default;

// [SECTION] Making a font

std::string FontData::FindFontFile(std::string_view fontName) {
    const std::string name(fontName);
    if (!IsPlainFileName(name)) return {};
    for (const std::string& folder : {Application::dataPath() + "/fonts", g_fontFolder}) {
        if (std::string f = FileIn(folder, name); !f.empty()) return f;
    }
    if (auto it = g_systemFiles.find(name); it != g_systemFiles.end()) return it->second;
    return g_systemFiles[name] = FileBelow(kSystemFonts, name);
}

void FontData::RequestCharacters(std::u32string_view codes) const {
    if (!source_) return;
    // Fonts from Get are made non-const and handed out as const; growing the
    // sheet is the one change they allow.
    auto& self = const_cast<FontData&>(*this);
    bool added = false;
    for (char32_t c : codes) {
        const int code = static_cast<int>(c);
        if (c < U' ' || Present(code) || source_->unavailable.contains(code)) continue;
        if (source_->Add(self, c, code)) {
            added = true;
        } else {
            source_->unavailable.insert(code);
        }
    }
    if (added) ++self.textureVersion;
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
        data = GlyphSource::Make(key, pointSize);
    }
    g_fonts.emplace(std::pair{key, pointSize}, data);
    return data;
}

std::shared_ptr<const FontData> FontData::GlyphSource::Make(const std::string& fontName, int pointSize) {
    const std::string path = FontData::FindFontFile(fontName);
    auto source = std::make_unique<GlyphSource>();
    if (!source->ttf) {
        Debug::LogError(std::string("Font support could not start: ") + TTF_GetError());
        return nullptr;
    }
    std::shared_ptr<FontFile> file = path.empty() ? nullptr : MapFontFile(path);
    TTF_Font* font = file ? file->OpenFace(pointSize) : nullptr;
    if (!font) {
        Debug::LogError("Font '" + fontName + "' could not be read" +
                        (path.empty() ? std::string(": no such font in fonts/ or the system's fonts")
                                      : " from " + path + ": " + (file ? TTF_GetError() : std::strerror(errno))));
        return nullptr;
    }
    auto data = std::make_shared<FontData>();
    data->name = fontName;
    data->pointSize = pointSize;
    data->ascent = static_cast<float>(TTF_FontAscent(font));
    data->descent = static_cast<float>(-TTF_FontDescent(font));
    data->lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    source->faces.push_back({font, 0.0f, std::move(file)});
    for (const std::string& name : g_fallbacks) {
        if (name == fontName) continue;
        const std::string fallbackPath = FontData::FindFontFile(name);
        std::shared_ptr<FontFile> fallback = fallbackPath.empty() ? nullptr : MapFontFile(fallbackPath);
        TTF_Font* face = fallback ? fallback->OpenFace(pointSize) : nullptr;
        if (!face) continue;  // a machine without it draws those characters as entry 0
        // Cells sit on the line's bottom; move this face's baseline onto the main one.
        const float shift = data->descent - static_cast<float>(-TTF_FontDescent(face));
        source->faces.push_back({face, shift, std::move(fallback)});
    }

    data->chars.assign(256, FontChar{});
    data->charPresent.assign(256, false);
    source->Grow(*data, 64);
    // Glyphs are rendered when a text first asks for them; only the stand-in
    // for missing ones is made now.
    source->Add(*data, 0xFFFD, -1);
    if (!source->rects.contains(-1) && source->Add(*data, U'?', U'?')) {
        data->chars[0] = data->chars[U'?'];
        source->entryZeroCopyOf = U'?';
    }
    data->charPresent[0] = source->rects.contains(-1) || source->entryZeroCopyOf >= 0;
    data->source_ = std::move(source);
    return data;
}

bool FontData::Present(int code) const {
    if (code > 0 && static_cast<std::size_t>(code) < chars.size() && charPresent[static_cast<std::size_t>(code)])
        return true;
    return useDictionary && charDict.contains(code);
}

void FontData::RequestOne(int code) const {
    if (!source_ || code < static_cast<int>(U' ') || Present(code) || source_->unavailable.contains(code)) return;
    const char32_t c = static_cast<char32_t>(code);
    RequestCharacters(std::u32string_view(&c, 1));
}

const FontChar& FontData::GetChar(int code) const {
    RequestOne(code);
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
    RequestOne(code);
    return Present(code);
}

float FontData::GetKerning(int c1, int c2) const {
    // Like the sheet, the pairs are filled in on a font handed out as const.
    if (source_ && !source_->kerningRead) source_->ReadKerning(const_cast<FontData&>(*this));
    for (const auto& k : kerning) {
        if (k.c1 == c1 && k.c2 == c2) return k.amount;
    }
    return 0.0f;
}

const std::vector<std::uint8_t>& FontData::texturePixels() const {
    auto& self = const_cast<FontData&>(*this);
    if (source_) {
        if (!source_->pending.empty() || pixels_.size() != GlyphSource::SheetBytes(*this)) source_->Draw(self);
    } else if (pixels_.size() != GlyphSource::SheetBytes(*this)) {
        self.pixels_.assign(GlyphSource::SheetBytes(*this), 0);
    }
    return pixels_;
}

const std::string& FontData::fontFolder() { return g_fontFolder; }
void FontData::SetFontFolder(std::string folder) { g_fontFolder = std::move(folder); }
const std::vector<std::string>& FontData::fallbackFonts() { return g_fallbacks; }
void FontData::SetFallbackFonts(std::vector<std::string> names) { g_fallbacks = std::move(names); }

}  // namespace engine
