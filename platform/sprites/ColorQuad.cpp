/*
 * Bounds the quad in world space from all four corners, since rotation can make any of them the
 * extreme one.
 */
#include "platform/sprites/ColorQuad.h"

namespace engine {

Bounds ColorQuad::bounds() const {
    Rect r = LocalRect();
    const Vector3 local[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}};
    return WorldBoundsOf(local, 4);
}

}  // namespace engine
