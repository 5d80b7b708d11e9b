#pragma once
#include "platform/physics/Collider2D.h"

namespace engine {

// A circle around the offset. Scaled by the larger of the object's x and y
// scale, so it stays a circle.
class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        MarkShapeChanged();
    }

    template <class V>
    void Fields(V& v) {
        Collider2D::Fields(v);
        v("radius", radius_);
    }

protected:
    void BuildWorldShape(const Affine2D& toWorld, ColliderShape& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
