#include "platform/physics/EdgeCollider2D.h"

namespace engine {

void EdgeCollider2D::BuildWorldShape(const Affine2D& toWorld, ColliderShape& out) const {
    if (points_.empty()) return;
    Vector2 o = offset();
    int first = static_cast<int>(out.vertices.size());
    for (Vector2 p : points_) {
        Vector2 w = toWorld.Apply(p + o);
        out.vertices.emplace_back(w.x, w.y);
    }
    // Segments share their end points; a single point is a degenerate chain.
    int n = static_cast<int>(points_.size());
    if (n == 1) {
        out.pieces.push_back({first, 1, 0.0f});
        return;
    }
    for (int i = 0; i + 1 < n; ++i) out.pieces.push_back({first + i, 2, 0.0f});
}

}  // namespace engine
