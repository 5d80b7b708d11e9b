/*
 * Places a rectangle so that its anchor point lies on the origin, treating an out-of-range anchor
 * as the centre.
 */
#include "platform/sprites/SpriteAnchor.h"

#include "platform/math/Mathf.h"

namespace engine {

Rect AnchoredRect(Vector2 size, SpriteAnchor anchor) {
    int i = static_cast<int>(anchor);
    if (i < 0 || i > 8) i = static_cast<int>(SpriteAnchor::MiddleCenter);
    const float w = Mathf::Abs(size.x), h = Mathf::Abs(size.y);
    // The column is i % 3 and the row i / 3: UpperCenter (7) with size 100 x 40 gives x -50 and y
    // -40.
    const float fx = (i % 3) * 0.5f, fy = (i / 3) * 0.5f;
    return {-fx * w, -fy * h, w, h};
}

}  // namespace engine
