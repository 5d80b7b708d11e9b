#include "platform/text/FontData.h"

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
#include "platform/text/FontLibrary.h"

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

    // The bytes a face reads from; a face must not outlive this file.
    const FT_Byte* data() const { return static_cast<const FT_Byte*>(data_); }
    std::size_t size() const { return size_; }

private:
    FontFile(void* data, std::size_t size) : data_(data), size_(size) {}
    void* data_;
    std::size_t size_;
};

std::map<std::string, std::weak_ptr<FontFile>, std::less<>> g_files;  // live mappings by path

// FreeType's 26.6 fixed point to whole pixels.
int Floor26(FT_Pos v) { return static_cast<int>((v & -64) / 64); }
int Ceil26(FT_Pos v) { return static_cast<int>(((v + 63) & -64) / 64); }

std::string FreeTypeError(const fonts::FreeType& ft, FT_Error error) {
    const char* text = ft.FT_Error_String(error);
    return text ? std::string(text) : "FreeType error " + std::to_string(error);
}

// The FreeType library shared by every open face; each face holds it, so it
// closes after the last of them.
class FreeTypeRoot {
public:
    static std::shared_ptr<FreeTypeRoot> Get(std::string& error) {
        if (auto live = g_root.lock()) return live;
        const fonts::FreeType* ft = fonts::FreeTypeLibrary();
        if (!ft) {
            error = std::string("the font library (") + fonts::kFreeTypeFile + ") cannot be opened";
            return nullptr;
        }
        FT_Library library = nullptr;
        if (const FT_Error e = ft->FT_Init_FreeType(&library)) {
            error = FreeTypeError(*ft, e);
            return nullptr;
        }
        std::shared_ptr<FreeTypeRoot> root(new FreeTypeRoot(*ft, library));
        g_root = root;
        return root;
    }
    ~FreeTypeRoot() { ft.FT_Done_FreeType(library); }
    FreeTypeRoot(const FreeTypeRoot&) = delete;
    FreeTypeRoot& operator=(const FreeTypeRoot&) = delete;

    const fonts::FreeType& ft;
    const FT_Library library;

private:
    FreeTypeRoot(const fonts::FreeType& f, FT_Library l) : ft(f), library(l) {}
    static inline std::weak_ptr<FreeTypeRoot> g_root;
};

// Characters a text shaper hides: a one-character text of them has no width
// (and is not drawn) whatever the glyph's own box. Hangul fillers stay visible.
bool DefaultIgnorable(char32_t c) {
    return c == 0xAD || c == 0x34F || c == 0x61C || (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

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
    // One open face at the font's size, with the line figures text reads.
    struct Face {
        FT_Face face = nullptr;
        int ascent = 0;   // above the baseline, whole pixels
        int descent = 0;  // below it, negative
        int height = 0;   // the line box: ascent to descent
        int lineSkip = 0;
        float baselineShift = 0.0f;      // lifts this face's cells onto the main font's baseline
        std::shared_ptr<FontFile> file;  // the bytes the face reads from
    };
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // Where a glyph's picture lies in its cell: the cell's left edge is the
    // pen's or the glyph's, whichever is further left, and the cell's top
    // the line box's or the glyph's.
    struct Cell {
        int w = 0, h = 0;
        int originX = 0;   // the pen's column in the cell
        int baseline = 0;  // the baseline's row in the cell
    };

    std::shared_ptr<FreeTypeRoot> root;  // goes after the faces
    std::vector<Face> faces;             // the font itself first, then the fallbacks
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
        Cell cell;
    };
    std::vector<Pending> pending;

    // The font `fontName` at `pointSize` with its fallbacks open; null with
    // an error logged when the font cannot be read.
    static std::shared_ptr<const FontData> Make(const std::string& fontName, int pointSize);

    ~GlyphSource() {
        for (Face& f : faces) root->ft.FT_Done_Face(f.face);
        faces.clear();  // the faces go before their files and the library
    }

    const fonts::FreeType& ft() const { return root->ft; }

    // A face of `file` at `pointSize` (72 dots an inch: a point is a pixel),
    // hinted to the pixel grid; empty text on success, else why not.
    std::string Open(std::shared_ptr<FontFile> file, int pointSize, Face& out) const {
        FT_Face face = nullptr;
        if (const FT_Error e =
                ft().FT_New_Memory_Face(root->library, file->data(), static_cast<FT_Long>(file->size()), 0, &face))
            return FreeTypeError(ft(), e);
        std::string error;
        if (!FT_IS_SCALABLE(face)) {
            error = "not a scalable font";
        } else {
            // A full Unicode map first, then any other Unicode or symbol map;
            // else the face's own choice.
            FT_CharMap chosen = nullptr;
            for (int i = 0; i < face->num_charmaps && !chosen; ++i) {
                const FT_CharMap m = face->charmaps[i];
                if (m->platform_id == 3 && m->encoding_id == 10) chosen = m;
            }
            for (int i = 0; i < face->num_charmaps && !chosen; ++i) {
                const FT_CharMap m = face->charmaps[i];
                if ((m->platform_id == 3 && (m->encoding_id == 1 || m->encoding_id == 0)) ||
                    (m->platform_id == 2 && m->encoding_id == 1) || m->platform_id == 0)
                    chosen = m;
            }
            if (chosen) ft().FT_Set_Charmap(face, chosen);
            if (const FT_Error e = ft().FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pointSize) * 64, 0, 0))
                error = FreeTypeError(ft(), e);
        }
        if (!error.empty()) {
            ft().FT_Done_Face(face);
            return error;
        }
        const FT_Fixed scale = face->size->metrics.y_scale;
        out.face = face;
        out.ascent = Ceil26(ft().FT_MulFix(face->ascender, scale));
        out.descent = Ceil26(ft().FT_MulFix(face->descender, scale));
        out.height = Ceil26(ft().FT_MulFix(face->ascender - face->descender, scale));
        out.lineSkip = Ceil26(ft().FT_MulFix(face->height, scale));
        out.file = std::move(file);
        return {};
    }

    bool Provides(const Face& f, char32_t code) const { return ft().FT_Get_Char_Index(f.face, code) != 0; }

    // Loads the glyph of `code` into the face's slot, hinted as it is drawn.
    bool Load(const Face& f, char32_t code) const {
        return ft().FT_Load_Glyph(f.face, ft().FT_Get_Char_Index(f.face, code),
                                  FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0;
    }

    // The cell a one-character text of the loaded glyph is drawn in: from
    // the pen (or the ink, when it starts left of it) to the ink's right
    // edge or the advance, whichever is further; the line box's height
    // unless the ink reaches beyond it.
    static Cell Measure(const Face& f, char32_t code, int left, int right, int top, int rows, FT_Pos advance) {
        Cell c;
        const int minX = std::min(0, left);
        const int maxX = std::max({0, right, Floor26(advance)});
        const int inkTop = f.ascent - top;  // the ink's top row below the line box's top
        const int minY = std::min(0, inkTop);
        const int maxY = std::max(f.height, inkTop + rows);
        c.w = DefaultIgnorable(code) ? 0 : maxX - minX;
        c.h = maxY - minY;
        c.originX = -minX;
        c.baseline = f.ascent - minY;
        return c;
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
        for (const Pending& p : pending) DrawOne(d, p);
        pending.clear();
    }

    // A glyph's cell is white, its coverage in alpha; the ink is clipped
    // to the cell.
    void DrawOne(FontData& d, const Pending& p) const {
        const Face& f = faces[p.face];
        if (!Load(f, p.code)) return;
        const FT_GlyphSlot slot = f.face->glyph;
        if (ft().FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
        const FT_Bitmap& b = slot->bitmap;
        const Rect& r = p.rect;
        for (int row = 0; row < r.h; ++row) {
            std::uint8_t* dst = d.pixels_.data() +
                                (static_cast<std::size_t>(r.y + row) * kSheetWidth + static_cast<std::size_t>(r.x)) * 4;
            for (int col = 0; col < r.w; ++col, dst += 4) dst[0] = dst[1] = dst[2] = 255;
        }
        if (b.pixel_mode != FT_PIXEL_MODE_GRAY || !b.buffer) return;
        const int x0 = p.cell.originX + slot->bitmap_left, y0 = p.cell.baseline - slot->bitmap_top;
        const int rows = static_cast<int>(b.rows), cols = static_cast<int>(b.width);
        // A negative pitch lists the rows bottom first.
        const unsigned char* top = b.pitch >= 0 ? b.buffer : b.buffer - static_cast<std::ptrdiff_t>(rows - 1) * b.pitch;
        for (int row = std::max(0, -y0); row < rows && y0 + row < r.h; ++row) {
            const unsigned char* src = top + static_cast<std::ptrdiff_t>(row) * b.pitch;
            std::uint8_t* dst =
                d.pixels_.data() +
                (static_cast<std::size_t>(r.y + y0 + row) * kSheetWidth + static_cast<std::size_t>(r.x)) * 4;
            for (int col = std::max(0, -x0); col < cols && x0 + col < r.w; ++col)
                dst[static_cast<std::size_t>(x0 + col) * 4 + 3] = src[col];
        }
    }

    // Kerning pairs among the basic Latin letters, digits and punctuation of
    // the font itself. Read at the first kerning question, not when the font
    // is made: asking the face for every pair is most of a font's making,
    // and most texts never kern.
    void ReadKerning(FontData& d) {
        kerningRead = true;
        if (faces.empty()) return;
        const FT_Face face = faces.front().face;
        if (!FT_HAS_KERNING(face)) return;
        std::array<FT_UInt, 127> index{};
        for (char32_t c = 33; c < 127; ++c) index[c] = ft().FT_Get_Char_Index(face, c);
        for (char32_t a = 33; a < 127; ++a) {
            for (char32_t b = 33; b < 127; ++b) {
                FT_Vector delta{};
                if (ft().FT_Get_Kerning(face, index[a], index[b], FT_KERNING_DEFAULT, &delta) != 0) continue;
                const int k = static_cast<int>(delta.x >> 6);
                if (k != 0) d.kerning.push_back({static_cast<int>(a), static_cast<int>(b), static_cast<float>(k)});
            }
        }
    }

    // Places the glyph of `code` from the first face that has it on the
    // sheet, under `key` (the code, or -1 for entry 0), to be drawn when the
    // sheet is read. False when no face has it.
    bool Add(FontData& d, char32_t code, int key) {
        std::size_t faceIndex = 0;
        while (faceIndex < faces.size() && !Provides(faces[faceIndex], code)) ++faceIndex;
        if (faceIndex == faces.size()) return false;
        const Face* face = &faces[faceIndex];
        if (!Load(*face, code)) return false;
        const FT_Glyph_Metrics& m = face->face->glyph->metrics;
        const int minx = Floor26(m.horiBearingX);
        const int maxx = Ceil26(m.horiBearingX + m.width);
        const int top = Floor26(m.horiBearingY);
        const int rows = Ceil26(m.height);
        const int advance = Ceil26(m.horiAdvance);
        // The glyph's drawing is as large as its text of one character; a
        // text of no width draws nothing.
        Cell cell;
        bool drawn = false;
        if (code != U' ') {
            cell = Measure(*face, code, minx, maxx, top, rows, m.horiAdvance);
            drawn = cell.w > 0 && cell.h > 0;
        }
        Rect r;
        r.w = drawn ? cell.w : 0;
        r.h = drawn ? cell.h : face->height;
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
        if (drawn) pending.push_back({faceIndex, code, r, cell});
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
    std::string error;
    source->root = FreeTypeRoot::Get(error);
    if (!source->root) {
        Debug::LogError("Font support could not start: " + error);
        return nullptr;
    }
    std::shared_ptr<FontFile> file = path.empty() ? nullptr : MapFontFile(path);
    Face main;
    if (file) {
        error = source->Open(std::move(file), pointSize, main);
    } else {
        error = path.empty() ? std::string() : std::strerror(errno);
    }
    if (!main.face) {
        Debug::LogError("Font '" + fontName + "' could not be read" +
                        (path.empty() ? std::string(": no such font in fonts/ or the system's fonts")
                                      : " from " + path + ": " + error));
        return nullptr;
    }
    auto data = std::make_shared<FontData>();
    data->name = fontName;
    data->pointSize = pointSize;
    data->ascent = static_cast<float>(main.ascent);
    data->descent = static_cast<float>(-main.descent);
    data->lineHeight = static_cast<float>(main.lineSkip);
    source->faces.push_back(std::move(main));
    for (const std::string& name : g_fallbacks) {
        if (name == fontName) continue;
        const std::string fallbackPath = FontData::FindFontFile(name);
        std::shared_ptr<FontFile> fallback = fallbackPath.empty() ? nullptr : MapFontFile(fallbackPath);
        Face face;
        // A machine without it draws those characters as entry 0.
        if (!fallback || !source->Open(std::move(fallback), pointSize, face).empty()) continue;
        // Cells sit on the line's bottom; move this face's baseline onto the main one.
        face.baselineShift = data->descent - static_cast<float>(-face.descent);
        source->faces.push_back(std::move(face));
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
