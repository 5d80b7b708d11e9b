/*
 * Reads and writes a material's light map through one of two shader properties, and both
 * directions test them in the same order, so a texture that was set is looked up again under the
 * same property.
 */
#include "framework/utilities/MaterialExtension.h"

namespace MaterialExtension {

bool IsAOMaterial(const engine::Material& mat) { return mat.HasProperty(AO_KEY); }

std::shared_ptr<engine::Texture2D> GetLightmapTexture(const engine::Material& mat) {
    if (mat.HasProperty(LIGHTMAP_KEY)) return mat.GetTexture(LIGHTMAP_KEY);
    if (mat.HasProperty(AO_KEY)) return mat.GetTexture(AO_KEY);
    return nullptr;
}

void SetLightmapTexture(engine::Material& mat, std::shared_ptr<engine::Texture2D> texture) {
    // A material with neither property stays unchanged.
    if (mat.HasProperty(LIGHTMAP_KEY)) {
        mat.SetTexture(LIGHTMAP_KEY, std::move(texture));
    } else if (mat.HasProperty(AO_KEY)) {
        mat.SetTexture(AO_KEY, std::move(texture));
    }
}

}  // namespace MaterialExtension
