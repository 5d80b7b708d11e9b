#include "guikit/text/FontMaterial.h"

#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/StaticState.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture2D.h"
#include "platform/text/FontData.h"

namespace {

struct Entry {
    std::weak_ptr<const engine::FontData> font;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Texture2D> texture;
    int version = -1;
};

std::unordered_map<const engine::FontData*, Entry> g_materials;
engine::StaticReset g_reset{"FontMaterial", [] { g_materials.clear(); }};

// The sheet's rows run from the top, a texture's from the bottom; the
// glyphs' v already grows upwards. The copy is made when the texture is
// first drawn after the sheet changed: labels that add glyphs one after
// another during a screen's start pay for one copy, not one each.
void CopySheet(const engine::FontData& font, std::span<engine::Color32> pixels) {
    const int w = font.textureWidth, h = font.textureHeight;
    if (pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
    const std::vector<std::uint8_t>& sheet = font.texturePixels();  // draws the glyphs placed since the last read
    if (sheet.size() != pixels.size() * 4) return;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = sheet.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            pixels[static_cast<std::size_t>(y) * w + x] = {p[0], p[1], p[2], p[3]};
        }
    }
}

// The font's sheet texture, made or resized to the sheet and filled on first read.
void UpdateSheetTexture(Entry& entry, const std::shared_ptr<const engine::FontData>& font) {
    // The pixels themselves are read when the texture is first drawn.
    const int w = font->textureWidth, h = font->textureHeight;
    if (w <= 0 || h <= 0) {
        entry.material->SetMainTexture(nullptr);
        entry.texture.reset();
        return;
    }
    if (!entry.texture || entry.texture->width() != w || entry.texture->height() != h) {
        entry.texture = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false, false);
        entry.texture->SetWrapMode(engine::TextureWrapMode::Clamp);
        entry.material->SetMainTexture(entry.texture);
    }
    entry.texture->SetPixelSource([weak = std::weak_ptr<const engine::FontData>(font)](std::span<engine::Color32> px) {
        if (auto f = weak.lock()) CopySheet(*f, px);
    });
}

}  // namespace

namespace FontMaterial {

const std::shared_ptr<engine::Material>& For(const std::shared_ptr<const engine::FontData>& font) {
    static const std::shared_ptr<engine::Material> none;
    if (!font) return none;
    Entry& entry = g_materials[font.get()];
    if (entry.font.lock() != font) entry = Entry{font, nullptr, nullptr, -1};  // a dead font's address reused
    if (!entry.material) {
        entry.material = engine::Material::Create();
        entry.material->SetName(font->name);
    }
    if (entry.version != font->textureVersion) {
        entry.version = font->textureVersion;
        UpdateSheetTexture(entry, font);
    }
    return entry.material;
}

}  // namespace FontMaterial
