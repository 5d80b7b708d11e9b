#pragma once
#include <memory>

namespace engine {
class FontData;
class Material;
}  // namespace engine

// The material labels of one font draw with: its glyph sheet as the main
// texture, shared by every label of the font and uploaded again when the
// sheet has grown. A font without a sheet gets a material without texture.
namespace FontMaterial {

const std::shared_ptr<engine::Material>& For(const std::shared_ptr<const engine::FontData>& font);

}  // namespace FontMaterial
