/*
 * Keeps texture pixels in memory as rows from the bottom and fills them from files, encoded bytes,
 * colour arrays, callbacks or the screen. The pixels live in a TexturePixels object that several
 * textures can share through a numeric handle. Its pending function postpones the fill until the
 * pixels are needed, so code that replaces them outright must drop that function first. Load
 * caches results by name, and Unload takes the texture out of that cache. Edits through SetPixel
 * and SetPixels32 are marked as a change by a later Apply, which raises the version.
 */
#include "platform/graphics/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PictureDecodeAhead.h"
#include "platform/graphics/ScreenReadback.h"
#include "platform/serialization/Files.h"

namespace engine {
namespace {

// The handle table holds weak pointers, so it never keeps pixels alive; the solid textures and the
// name cache own theirs until a reset or Unload.
struct TextureState {
    // Native handles are numbers looked up here, never addresses.
    std::unordered_map<std::intptr_t, std::weak_ptr<TexturePixels>> handles;
    std::intptr_t nextHandle = 1;
    std::size_t pruneAt = 64;  // dead handles are dropped when the table has doubled
    std::shared_ptr<Texture2D> black;
    std::shared_ptr<Texture2D> white;
    // name -> texture; a failed load is kept as null so it is reported once.
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> byName;
};

TextureState& state() {
    static TextureState s;
    return s;
}
StaticReset reset_{"engine::Texture2D", [] { state() = TextureState(); }};

std::shared_ptr<TexturePixels> NewPixels(int width, int height) {
    auto p = std::make_shared<TexturePixels>();
    p->width = width;
    p->height = height;
    // Clear pixels are made when something first reads or writes them: most
    // textures get their pixels from a file or a sheet, and a headless run
    // never reads them, so a 1024 x 2048 sheet's 8 MB is never written.
    p->pending = [](TexturePixels& q) {
        q.data.assign(static_cast<std::size_t>(q.width) * static_cast<std::size_t>(q.height), Color32{});
    };
    auto& s = state();
    if (s.handles.size() >= s.pruneAt) {
        std::erase_if(s.handles, [](const auto& entry) { return entry.second.expired(); });
        // The next sweep waits for the table to grow well past the survivors, which keeps its cost
        // spread out: 64 entries with 10 alive leave 10, and the next sweep comes at 84.
        s.pruneAt = 2 * s.handles.size() + 64;
    }
    p->handle = s.nextHandle++;
    s.handles[p->handle] = p;
    return p;
}

// Returns null for an unknown handle or one whose pixels are gone, and removes the dead entry on
// the way.
std::shared_ptr<TexturePixels> FindHandle(std::intptr_t handle) {
    auto& handles = state().handles;
    auto it = handles.find(handle);
    if (it == handles.end()) return nullptr;
    if (auto p = it->second.lock()) return p;
    handles.erase(it);
    return nullptr;
}

// Maps any coordinate into 0 to n - 1; n must be at least 1. With n = 4, index -1 gives 0 under
// Clamp, 3 under Repeat and 0 under Mirror.
int Wrap(int i, int n, TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp:
            return std::clamp(i, 0, n - 1);
        case TextureWrapMode::Repeat:
            // The remainder of a negative number is negative in C++, hence the added n: -1 gives
            // -1, then 3.
            return ((i % n) + n) % n;
        case TextureWrapMode::Mirror: {
            // Division rounds toward zero, so negative indices need their own formula to round
            // down. With n = 4, index -5 is in period -2 at m = 3 and stays 3; index 4 is in
            // period 1 at m = 0 and is mirrored to 3.
            int period = i >= 0 ? i / n : -((-i - 1) / n) - 1;
            int m = i - period * n;
            return period % 2 ? n - 1 - m : m;
        }
        case TextureWrapMode::MirrorOnce:
            // Reflects once about zero and then clamps: with n = 4, -3 gives 2 and -9 gives 3.
            return std::clamp(i < 0 ? -i - 1 : i, 0, n - 1);
    }
    return 0;
}

// "name/with/folders" where every part is a plain file name.
bool IsPlainPath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    // The <= makes a trailing slash yield one last, empty part: for "a/" start reaches 2, the
    // length, and that part is checked as well.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (!IsPlainFileName(path.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<Texture2D> Solid(Color32 c, const char* name) {
    auto t = Texture2D::Create(4, 4, TextureFormat::RGBA32, false, false);
    // Sixteen colours match the 4 x 4 size; SetPixels32 refuses any other count.
    std::vector<Color32> px(16, c);
    t->SetPixels32(px);
    t->Apply(false);
    t->SetName(name);
    t->SetHideFlags(HideFlags::HideAndDontSave);
    return t;
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : pixels_(NewPixels(std::max(1, width), std::max(1, height))),
      format_(format),
      mipChain_(mipChain),
      linear_(linear) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipChain, bool linear) {
    return std::make_shared<Texture2D>(width, height, format, mipChain, linear);
}

// A known handle makes the new texture share that texture's pixels, so the size passed here gives
// way to theirs and edits through either one show in both.
std::shared_ptr<Texture2D> Texture2D::CreateExternalTexture(int width, int height, TextureFormat format, bool mipChain,
                                                            bool linear, std::intptr_t nativeTex) {
    auto t = Create(width, height, format, mipChain, linear);
    if (auto shared = FindHandle(nativeTex)) {
        t->pixels_ = std::move(shared);
    } else {
        t->pixels_->handle = nativeTex;  // reported as given; nothing to wrap
    }
    return t;
}

void Texture2D::UpdateExternalTexture(std::intptr_t nativeTex) {
    // An unknown handle leaves the current pixels in place.
    if (auto shared = FindHandle(nativeTex)) pixels_ = std::move(shared);
}

const std::shared_ptr<Texture2D>& Texture2D::blackTexture() {
    auto& s = state();
    if (!s.black) s.black = Solid({0, 0, 0, 255}, "BlackTexture");
    return s.black;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    auto& s = state();
    if (!s.white) s.white = Solid({255, 255, 255, 255}, "WhiteTexture");
    return s.white;
}

namespace {
// Writes a decoded picture into texture pixels (rows from the bottom).
}  // namespace

// Three outcomes follow from PngSize: a size gives a texture whose decoding is postponed, an error
// gives null, and neither means the file is decoded in full here.
std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path, std::string name) {
    std::string error;
    // A PNG's size is in its header: the pixels are decoded when first read
    // or drawn, so a game that never draws a sheet never pays for it.
    if (std::optional<std::pair<int, int>> size = ImageCodec::PngSize(path, &error)) {
        auto t = Create(1, 1, TextureFormat::RGBA32, false, false);
        t->pixels_->width = size->first;
        t->pixels_->height = size->second;
        t->SetName(name);
        // Path and name are captured by value because the function runs after this call has
        // returned.
        t->pixels_->pending = [path, name](TexturePixels& p) {
            // Decoded ahead on a thread of its own when the game queued it.
            if (std::optional<std::vector<Color32>> ready = PictureDecodeAhead::Take(path, p.width, p.height)) {
                p.data = std::move(*ready);
                return;
            }
            // Clear pixels go in first, so a failed decode still leaves a buffer of the size
            // already reported.
            p.data.assign(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height), Color32{});
            std::string why;
            std::optional<Image> image = ImageCodec::Load(path, &why);
            // The size was fixed from the header earlier, and p.data is allocated for it; a
            // picture of another size would not fit, so it is treated as a failed read.
            if (image && (image->width != p.width || image->height != p.height))
                why = "its size changed after it was opened";
            if (!image || !why.empty()) {
                Debug::LogError("Texture '" + name + "' could not be read: " + why);
                return;
            }
            CopyRowsFlipped(*image, p.data);
        };
        t->pixels_->data.clear();
        t->pixels_->data.shrink_to_fit();
        t->pixels_->version = 1;  // a fresh texture, as an eager one
        return t;
    }
    if (!error.empty()) {
        Debug::LogError("Texture '" + name + "' could not be read: " + error);
        return nullptr;
    }
    std::optional<Image> image = ImageCodec::Load(path, &error);
    if (!image) {
        Debug::LogError("Texture '" + name + "' could not be read: " + error);
        return nullptr;
    }
    auto t = Create(image->width, image->height, TextureFormat::RGBA32, false, false);
    CopyRowsFlipped(*image, t->Data());
    t->SetName(std::move(name));
    return t;
}

// The cache key is the name as given, so "hero" and "hero.png" are separate textures even when
// both find the same file. A failure is cached as null, so the file is not looked for again until
// a reset.
std::shared_ptr<Texture2D> Texture2D::Load(std::string_view name) {
    auto& cache = state().byName;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Texture2D> texture;
    if (!IsPlainPath(name)) {
        Debug::LogError("Texture name '" + std::string(name) + "' is not a plain path under textures/");
    } else {
        const std::string base = Application::dataPath() + "/textures/" + std::string(name);
        std::string found;
        // The name is tried as written first, then with each extension; the first regular file
        // wins.
        for (const char* ext : {"", ".png", ".jpg", ".jpeg"}) {
            // With an error code the check returns false instead of throwing when the path cannot
            // be examined.
            std::error_code ec;
            if (std::filesystem::is_regular_file(base + ext, ec)) {
                found = base + ext;
                break;
            }
        }
        if (found.empty()) {
            Debug::LogError("Texture '" + std::string(name) + "' not found under " + Application::dataPath() +
                            "/textures/");
        } else {
            texture = LoadFile(found, std::string(name));
        }
    }
    cache.emplace(std::string(name), texture);
    return texture;
}

// Copies the pixels into a separate buffer, so later edits to one texture do not reach the other.
std::shared_ptr<Texture2D> Texture2D::Clone() const {
    auto t = Create(width(), height(), format_, mipChain_, linear_);
    t->Data() = Data();
    // Create raises a 0 x 0 size to 1 x 1, so the copy of an unloaded texture has to be unloaded
    // as well.
    if (isUnloaded()) t->Unload();
    t->wrapMode_ = wrapMode_;
    t->filterMode_ = filterMode_;
    t->hideFlags_ = hideFlags_;
    t->SetName(name());
    return t;
}

int Texture2D::mipmapCount() const {
    if (!mipChain_ || isUnloaded()) return 1;
    // Counts the full-size level and each halving of the longer side down to 1: 256 x 64 takes 8
    // halvings and gives 9, while a side of 5 goes 5, 2, 1 and gives 3.
    int side = std::max(width(), height()), n = 1;
    while (side > 1) {
        side /= 2;
        ++n;
    }
    return n;
}

// Does no range check; callers wrap or test the coordinates first. In a texture 4 wide, (1, 2) is
// 2 * 4 + 1 = 9.
std::size_t Texture2D::IndexOf(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels_->width) + static_cast<std::size_t>(x);
}

// Channels the format lacks get fixed values: (10, 20, 30, 40) is kept as (10, 20, 30, 255) in
// RGB24 and as (255, 255, 255, 40) in Alpha8.
Color32 Texture2D::Stored(Color32 c) const {
    switch (format_) {
        case TextureFormat::RGB24:
        case TextureFormat::RGB565:
            return {c.r, c.g, c.b, 255};
        case TextureFormat::Alpha8:
            return {255, 255, 255, c.a};
        default:
            return c;
    }
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    std::optional<Image> image = ImageCodec::Decode(bytes);
    if (!image) return false;
    // Decoding has succeeded by now, so the old contents can go; a fill still pending would
    // otherwise overwrite the new pixels later.
    pixels_->pending = nullptr;
    pixels_->width = image->width;
    pixels_->height = image->height;
    auto& px = pixels_->data;
    px.resize(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
    for (int y = 0; y < image->height; ++y) {
        // The picture's top row goes to the highest texture row: at height 4, y = 0 lands in row
        // 3. IndexOf reads the width, so it must be updated before this loop.
        for (int x = 0; x < image->width; ++x) px[IndexOf(x, image->height - 1 - y)] = Stored(image->GetPixel(x, y));
    }
    Apply();
    return true;
}

// Discards the contents and leaves clear pixels of the new size; a size below 1 changes nothing.
// The version stays as it is until Apply.
bool Texture2D::Reinitialize(int width, int height) {
    if (width < 1 || height < 1) return false;
    pixels_->pending = nullptr;
    pixels_->width = width;
    pixels_->height = height;
    pixels_->data.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{});
    return true;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // Must come before Wrap, which cannot handle a width or height of 0.
    if (isUnloaded()) return {};
    return Data()[IndexOf(Wrap(x, width(), wrapMode_), Wrap(y, height(), wrapMode_))];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y); }

void Texture2D::SetPixel(int x, int y, Color color) {
    // Writes outside the texture are dropped, whereas GetPixel32 wraps such coordinates.
    if (x < 0 || y < 0 || x >= width() || y >= height() || isUnloaded()) return;
    Data()[IndexOf(x, y)] = Stored(color);
}

std::vector<Color32> Texture2D::GetPixels32() const { return Data(); }

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    const auto& px = Data();
    out.reserve(px.size());
    for (Color32 c : px) out.emplace_back(c);
    return out;
}

// The count must equal width times height; otherwise nothing is written.
bool Texture2D::SetPixels32(std::span<const Color32> colors) {
    auto& px = Data();
    if (colors.size() != px.size() || isUnloaded()) return false;
    for (std::size_t i = 0; i < colors.size(); ++i) px[i] = Stored(colors[i]);
    return true;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
    auto& px = Data();
    if (colors.size() != px.size() || isUnloaded()) return false;
    for (std::size_t i = 0; i < colors.size(); ++i) px[i] = Stored(colors[i]);
    return true;
}

void Texture2D::Apply(bool) { ++pixels_->version; }

// Frees the current pixels and leaves the callback to produce them later. It must therefore own,
// or outlive, whatever it refers to. It receives a cleared buffer and writes to it directly, not
// through Stored.
void Texture2D::SetPixelSource(std::function<void(std::span<Color32>)> fill) {
    if (isUnloaded()) return;
    auto& px = *pixels_;
    px.data.clear();
    px.data.shrink_to_fit();
    px.pending = [fill = std::move(fill)](TexturePixels& p) {
        p.data.assign(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height), Color32{});
        if (fill) fill(p.data);
    };
    Apply();
}

// Not repeatable: red 1 at alpha 0.5 becomes 0.5, and a second call would make it 0.25.
void Texture2D::PremultiplyAlpha() {
    for (Color32& c : Data()) {
        Color f(c);
        c = Color32(Color{f.r * f.a, f.g * f.a, f.b * f.a, f.a});
    }
    Apply();
}

// The source rectangle is measured from the bottom left of the screen and rounded to whole pixels.
// It must lie fully inside the screen, and its copy inside the texture; all of this is tested
// before the first write, so a refusal changes nothing.
bool Texture2D::ReadPixels(Rect source, int destX, int destY) {
    Image screen;
    if (!ReadScreen(screen) || screen.empty() || isUnloaded()) return false;
    const int sx = static_cast<int>(std::lround(source.xMin())), sy = static_cast<int>(std::lround(source.yMin()));
    const int w = static_cast<int>(std::lround(std::fabs(source.width)));
    const int h = static_cast<int>(std::lround(std::fabs(source.height)));
    if (sx < 0 || sy < 0 || w <= 0 || h <= 0 || sx + w > screen.width || sy + h > screen.height) return false;
    if (destX < 0 || destY < 0 || destX + w > width() || destY + h > height()) return false;
    auto& px = Data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Screen rows run from the top, texture rows from the bottom.
            px[IndexOf(destX + x, destY + y)] = Stored(screen.GetPixel(sx + x, screen.height - 1 - (sy + y)));
        }
    }
    Apply();
    return true;
}

// Flips the rows back, since an Image runs from the top; an unloaded texture gives an empty one.
Image Texture2D::ToImage() const {
    if (isUnloaded()) return {};
    Image image(width(), height());
    const auto& px = Data();
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) image.SetPixel(x, height() - 1 - y, px[IndexOf(x, y)]);
    }
    return image;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const { return ImageCodec::EncodePng(ToImage()); }

// Removing the cache entry lets a later Load of the same name read the file again.
void Texture2D::Unload() {
    auto& cache = state().byName;
    std::shared_ptr<Texture2D> keep;  // the cache may be the last owner: live to the end of this call
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->second.get() == this) {
            keep = std::move(it->second);
            cache.erase(it);
            break;
        }
    }
    // A new empty object is swapped in instead of clearing the old one, because other textures may
    // share those pixels.
    auto empty = std::make_shared<TexturePixels>();
    empty->width = 0;
    empty->height = 0;
    pixels_ = std::move(empty);
}

// A JSON null clears the texture and counts as success. On failure `out` keeps its old value and
// `error` says why.
bool ReadJsonValue(const nlohmann::json& j, std::shared_ptr<Texture2D>& out, std::string& error) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        error = "expected the name of a texture";
        return false;
    }
    auto texture = Texture2D::Load(j.get<std::string>());
    if (!texture) {
        error = "no texture '" + j.get<std::string>() + "'";
        return false;
    }
    out = std::move(texture);
    return true;
}

}  // namespace engine
