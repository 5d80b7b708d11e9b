/*
 * Maps each corner to world space separately, so rotation, uneven scale and skew all carry into
 * the one four-cornered piece.
 */
#include "platform/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::BuildWorldShape(const Affine2D& toWorld, ColliderShape& out) const {
    Vector2 h = size_ * 0.5f;
    Vector2 o = offset();
    b2Vec2 corners[4];
    // With size (2, 1) and no offset, the first corner is (-1, -0.5).
    const Vector2 local[4] = {
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    for (int i = 0; i < 4; ++i) {
        Vector2 w = toWorld.Apply(local[i]);
        corners[i] = b2Vec2(w.x, w.y);
    }
    out.AddPiece(corners, 4, 0.0f);
}

}  // namespace engine
