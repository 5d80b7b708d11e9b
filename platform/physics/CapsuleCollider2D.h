#pragma once
#include <span>

#include "platform/core/EnumNames.h"
#include "platform/physics/Collider2D.h"

namespace engine {

// Which way a capsule's rounded ends point.
enum class CapsuleDirection2D : int { Vertical = 0, Horizontal = 1 };

inline std::span<const EnumEntry<CapsuleDirection2D>> EnumNames(CapsuleDirection2D) {
    static constexpr EnumEntry<CapsuleDirection2D> names[] = {{CapsuleDirection2D::Vertical, "Vertical"},
                                                              {CapsuleDirection2D::Horizontal, "Horizontal"}};
    return names;
}

// A capsule of `size` centred on the offset: with Vertical its rounded ends
// are at the top and bottom, with Horizontal at the sides. Its width and
// height follow the object's x and y scale.
class CapsuleCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size) {
        size_ = size;
        MarkShapeChanged();
    }
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction) {
        direction_ = direction;
        MarkShapeChanged();
    }

    template <class V>
    void Fields(V& v) {
        Collider2D::Fields(v);
        v("size", size_);
        v("direction", direction_);
    }

protected:
    void BuildWorldShape(const Affine2D& toWorld, ColliderShape& out) const override;

private:
    Vector2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
