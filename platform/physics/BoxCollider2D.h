#pragma once
#include "platform/physics/Collider2D.h"

namespace engine {

// A box of `size` centred on the offset, turned and scaled with the object.
class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size) {
        size_ = size;
        MarkShapeChanged();
    }

    template <class V>
    void Fields(V& v) {
        Collider2D::Fields(v);
        v("size", size_);
    }

protected:
    void BuildWorldShape(const Affine2D& toWorld, ColliderShape& out) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace engine
