/*
 * Places a circle as a single world vertex with a radius.
 */
#include "platform/physics/CircleCollider2D.h"

#include <cmath>

namespace engine {

void CircleCollider2D::BuildWorldShape(const Affine2D& toWorld, ColliderShape& out) const {
    Vector2 c = toWorld.Apply(offset());
    float scale = Mathf::Max(toWorld.axisX().magnitude(), toWorld.axisY().magnitude());
    b2Vec2 center(c.x, c.y);
    // Radius -0.5 with axis lengths 2 and 3 gives 1.5.
    out.AddPiece(&center, 1, std::fabs(radius_) * scale);
}

}  // namespace engine
