#pragma once
#include <span>
#include <string_view>

#include "guikit/text/GeomData.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// The glyph geometry of labels: the text measure, the anchors and the
// quads of a formatted text, four vertices and six indices a character
// slot. Lengths are in the label's units (font units times its total
// scale); y grows upwards, so heights are negative.
namespace SpriteTextGeomGen {

void GetTextMeshGeomDesc(const GeomData& geomData, int& numVertices, int& numIndices);
void SetTextMeshIndices(const GeomData& geomData, std::span<int> indices, int offset, int vStart);
// Fills the allocated slots from vertex `offset`: glyphs, then empty slots.
// `uv2` is written only when the font has texture gradients; `color` gets
// the untinted colours.
void SetTextMeshGeom(const GeomData& geomData, std::span<engine::Vector3> pos, std::span<engine::Vector2> uv,
                     std::span<engine::Vector2> uv2, std::span<engine::Color32> color, int offset);

// (width, height) of the characters [startIdx, startIdx + count) of `text`.
engine::Vector2 GetMeshDimensionsForString(const SpriteTextMeshData& data, const FormattedText& text, int startIdx,
                                           int count);
engine::Vector2 GetMeshDimensionsForString(const SpriteTextMeshData& data, const FormattedText& text);
// A plain string with white as default colour and its commands removed.
engine::Vector2 GetMeshDimensionsForString(const SpriteTextMeshData& data, std::string_view text);

float GetYAnchorForHeight(const SpriteTextMeshData& data, float textHeight);
float GetXAnchorForWidth(const SpriteTextMeshData& data, float lineWidth);
void PostAlignTextData(std::span<engine::Vector3> pos, int offset, int targetStart, int targetEnd, float offsetX);

// The colour of every vertex of a packed font's glyph by its channel.
engine::Color32 ChannelSelectColor(int channel);

}  // namespace SpriteTextGeomGen
