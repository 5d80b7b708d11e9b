#include "guikit/text/FontMaterial.h"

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
    int version = -1;
};

std::unordered_map<const engine::FontData*, Entry> g_materials;
engine::StaticReset g_reset{"FontMaterial", [] { g_materials.clear(); }};

// The sheet's rows run from the top, a texture's from the bottom; the
// glyphs' v already grows upwards.
std::shared_ptr<engine::Texture2D> SheetTexture(const engine::FontData& font) {
    const int w = font.textureWidth, h = font.textureHeight;
    const std::size_t expected = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (w <= 0 || h <= 0 || font.texturePixels.size() != expected) return nullptr;
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = font.texturePixels.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            pixels[static_cast<std::size_t>(y) * w + x] = {p[0], p[1], p[2], p[3]};
        }
    }
    auto texture = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false, false);
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    texture->SetPixels32(pixels);
    texture->Apply(false);
    return texture;
}

}  // namespace

namespace FontMaterial {

const std::shared_ptr<engine::Material>& For(const std::shared_ptr<const engine::FontData>& font) {
    static const std::shared_ptr<engine::Material> none;
    if (!font) return none;
    Entry& entry = g_materials[font.get()];
    if (entry.font.lock() != font) entry = Entry{font, nullptr, -1};  // a dead font's address reused
    if (!entry.material) {
        entry.material = engine::Material::Create();
        entry.material->SetName(font->name);
    }
    if (entry.version != font->textureVersion) {
        entry.version = font->textureVersion;
        entry.material->SetMainTexture(SheetTexture(*font));
    }
    return entry.material;
}

}  // namespace FontMaterial
