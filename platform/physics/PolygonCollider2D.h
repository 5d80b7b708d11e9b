#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

// A closed polygon through `points` (relative to the offset), convex or not;
// a concave one is split into triangles for the queries.
class PolygonCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points) {
        points_ = std::move(points);
        MarkShapeChanged();
    }

    template <class V>
    void Fields(V& v) {
        Collider2D::Fields(v);
        v("points", points_);
    }

protected:
    void BuildWorldShape(const Affine2D& toWorld, ColliderShape& out) const override;
    void OnShapeDataChanged() const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // Convex pieces in local space (offset applied), rebuilt on change.
    mutable std::vector<Vector2> localVertices_;
    mutable std::vector<ShapePiece> localPieces_;
};

}  // namespace engine
