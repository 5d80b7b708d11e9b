#pragma once
#include "platform/core/EnumNames.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace engine {

// Where a sized sprite (sliced, tiled, colour quad) hangs from its origin.
enum class SpriteAnchor : int {
    LowerLeft = 0,
    LowerCenter = 1,
    LowerRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    UpperLeft = 6,
    UpperCenter = 7,
    UpperRight = 8,
};
inline std::span<const EnumEntry<SpriteAnchor>> EnumNames(SpriteAnchor) {
    static constexpr EnumEntry<SpriteAnchor> names[] = {
        {SpriteAnchor::LowerLeft, "LowerLeft"},       {SpriteAnchor::LowerCenter, "LowerCenter"},
        {SpriteAnchor::LowerRight, "LowerRight"},     {SpriteAnchor::MiddleLeft, "MiddleLeft"},
        {SpriteAnchor::MiddleCenter, "MiddleCenter"}, {SpriteAnchor::MiddleRight, "MiddleRight"},
        {SpriteAnchor::UpperLeft, "UpperLeft"},       {SpriteAnchor::UpperCenter, "UpperCenter"},
        {SpriteAnchor::UpperRight, "UpperRight"}};
    return names;
}

// The rectangle of a size hung from the origin by the anchor. Negative
// sizes are taken as positive.
Rect AnchoredRect(Vector2 size, SpriteAnchor anchor);

}  // namespace engine
