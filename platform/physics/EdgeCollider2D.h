#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

// An open chain of line segments through `points` (relative to the offset),
// with no inside: only crossing or touching a segment counts.
class EdgeCollider2D final : public Collider2D {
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

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
