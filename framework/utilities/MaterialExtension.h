#pragma once
#include <memory>

#include "platform/graphics/Material.h"
#include "platform/graphics/Texture2D.h"

// The light-map texture of a material, under whichever of the two light-map
// properties it has.
namespace MaterialExtension {

inline constexpr const char* LIGHTMAP_KEY = "_Lightmap";
inline constexpr const char* AO_KEY = "_AO";

bool IsAOMaterial(const engine::Material& mat);
// "_Lightmap" first, then "_AO"; null when it has neither.
std::shared_ptr<engine::Texture2D> GetLightmapTexture(const engine::Material& mat);
void SetLightmapTexture(engine::Material& mat, std::shared_ptr<engine::Texture2D> texture);

}  // namespace MaterialExtension
