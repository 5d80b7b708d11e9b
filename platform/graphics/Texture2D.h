#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/HideFlags.h"
#include "platform/core/Object.h"
#include "platform/graphics/Image.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace engine {

// Formats a texture can be made in. Pixels are always kept as 8-bit RGBA;
// the format only decides what a pixel keeps (RGB24 drops alpha to opaque,
// Alpha8 keeps alpha under white).
enum class TextureFormat : int { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5, RGB565 = 7 };
inline std::span<const EnumEntry<TextureFormat>> EnumNames(TextureFormat) {
    static constexpr EnumEntry<TextureFormat> names[] = {{TextureFormat::Alpha8, "Alpha8"},
                                                         {TextureFormat::RGB24, "RGB24"},
                                                         {TextureFormat::RGBA32, "RGBA32"},
                                                         {TextureFormat::ARGB32, "ARGB32"},
                                                         {TextureFormat::RGB565, "RGB565"}};
    return names;
}

enum class TextureWrapMode : int { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
inline std::span<const EnumEntry<TextureWrapMode>> EnumNames(TextureWrapMode) {
    static constexpr EnumEntry<TextureWrapMode> names[] = {{TextureWrapMode::Repeat, "Repeat"},
                                                           {TextureWrapMode::Clamp, "Clamp"},
                                                           {TextureWrapMode::Mirror, "Mirror"},
                                                           {TextureWrapMode::MirrorOnce, "MirrorOnce"}};
    return names;
}

enum class FilterMode : int { Point = 0, Bilinear = 1, Trilinear = 2 };
inline std::span<const EnumEntry<FilterMode>> EnumNames(FilterMode) {
    static constexpr EnumEntry<FilterMode> names[] = {
        {FilterMode::Point, "Point"}, {FilterMode::Bilinear, "Bilinear"}, {FilterMode::Trilinear, "Trilinear"}};
    return names;
}

// The pixels behind a texture, as the drawing back end sees them: rows from
// the bottom (pixel (0, 0) is the lower-left, as texture coordinates run).
// Several textures may share one (an external texture wraps another's).
// `version` grows with every applied change, so a back end knows when to
// upload again.
//
// Pixels can be made on first read rather than at once (a picture file is
// decoded, a font sheet copied, only when something reads or draws it):
// `pending` then fills `data`; Realize runs it.
struct TexturePixels {
    int width = 0;
    int height = 0;
    std::vector<Color32> data;
    std::uint64_t version = 1;
    std::intptr_t handle = 0;  // the native handle: a number, never an address
    std::function<void(TexturePixels&)> pending;

    void Realize() {
        if (!pending) return;
        auto fill = std::move(pending);
        pending = nullptr;
        fill(*this);
    }
};

// A 2D texture: size, format, mipmap and linear flags, wrap and filter
// modes, hide flags and its pixels. Textures are shared through
// std::shared_ptr; a Ref<Texture2D> reads as null once the last owner let go.
//
// Pixel edits (SetPixel, SetPixels, ...) reach the drawing on Apply; loading
// an image or reading the screen applies at once.
class Texture2D : public Object {
public:
    // A texture of the size (at least 1 x 1), every pixel clear.
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                             bool mipChain = true, bool linear = false);
    // A texture over the native texture of `nativeTex` (from
    // GetNativeTexturePtr). An unknown handle gives a texture of its own
    // clear pixels that still reports the handle.
    static std::shared_ptr<Texture2D> CreateExternalTexture(int width, int height, TextureFormat format, bool mipChain,
                                                            bool linear, std::intptr_t nativeTex);
    // 4 x 4 opaque black and white textures, shared; copy before changing.
    static const std::shared_ptr<Texture2D>& blackTexture();
    static const std::shared_ptr<Texture2D>& whiteTexture();

    // A picture of assets/textures/ by name: "splash" finds splash.png,
    // splash.jpg or splash.jpeg (or the name as given when it has its
    // extension); sub-folders with "/". Read once and shared; null, with an
    // error logged once, when missing, undecodable or not a plain path.
    static std::shared_ptr<Texture2D> Load(std::string_view name);
    // A picture file decoded into a new texture named `name`; null and an
    // error logged when it cannot be read.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& path, std::string name);

    Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear);

    // A new texture with a copy of the pixels and settings.
    std::shared_ptr<Texture2D> Clone() const;

    int width() const { return pixels_->width; }
    int height() const { return pixels_->height; }
    TextureFormat format() const { return format_; }
    bool isLinear() const { return linear_; }
    bool mipChain() const { return mipChain_; }
    // 1 without mipmaps; else one level per halving down to 1 x 1.
    int mipmapCount() const;
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }
    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

    // Decodes PNG or JPEG bytes into the texture, which takes the picture's
    // size. False, with the texture unchanged, for bytes that are no picture.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    // Changes the size; the pixels become clear. False for a size below 1.
    bool Reinitialize(int width, int height);

    // (x, y) from the lower-left; outside the texture the edge pixel under
    // Clamp, the wrapped one otherwise.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    // Row by row from the bottom; false when the count is not width x height.
    bool SetPixels(std::span<const Color> colors);
    bool SetPixels32(std::span<const Color32> colors);
    // Makes pixel edits visible to drawing.
    void Apply(bool updateMipmaps = true);
    // The pixels are made by `fill` the first time anything reads or draws
    // them (it gets width x height clear pixels, rows from the bottom, kept
    // as written); until then they take no memory. Replaces a fill that has
    // not run yet and counts as an applied change.
    void SetPixelSource(std::function<void(std::span<Color32>)> fill);
    // r, g and b times a, for every pixel (applied).
    void PremultiplyAlpha();

    // Copies the `source` rectangle of the last drawn frame (screen pixels
    // from the lower-left) to (destX, destY). False, with nothing copied,
    // when the current back end keeps no picture or the rectangle leaves it
    // or the texture.
    bool ReadPixels(Rect source, int destX, int destY);
    // The pixels as a PNG file's bytes (empty for an unloaded texture).
    std::vector<std::uint8_t> EncodeToPNG() const;
    // The pixels as a picture with rows from the top.
    Image ToImage() const;

    // The native handle other textures can wrap; 0 once unloaded.
    std::intptr_t GetNativeTexturePtr() const { return pixels_->handle; }
    // Points this texture at another native texture (unknown handles are
    // ignored).
    void UpdateExternalTexture(std::intptr_t nativeTex);

    // Frees the pixels (the texture becomes 0 x 0 and draws nothing) and
    // forgets it in the by-name cache.
    void Unload();
    bool isUnloaded() const { return pixels_->width == 0; }

    // Realized: a pending fill has run.
    const std::shared_ptr<TexturePixels>& pixels() const {
        pixels_->Realize();
        return pixels_;
    }

private:
    std::size_t IndexOf(int x, int y) const;
    // The pixels, a pending fill run first.
    std::vector<Color32>& Data() const {
        pixels_->Realize();
        return pixels_->data;
    }
    Color32 Stored(Color32 c) const;

    std::shared_ptr<TexturePixels> pixels_;
    TextureFormat format_;
    bool mipChain_;
    bool linear_;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    FilterMode filterMode_ = FilterMode::Bilinear;
    HideFlags hideFlags_ = HideFlags::None;
};

// Template form of a texture field: the name of a picture of textures/ (as
// Texture2D::Load takes it), or null for none.
bool ReadJsonValue(const nlohmann::json& j, std::shared_ptr<Texture2D>& out, std::string& error);

}  // namespace engine
