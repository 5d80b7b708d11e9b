#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

namespace detail {
class PhysicsWorld;
}

// Base of the 2D colliders. A collider takes part in the queries of
// Physics2D while it is enabled and its object is active; its shape follows
// the object's transform (position, rotation about z, lossy scale) and is
// brought up to date before every query.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset) {
        offset_ = offset;
        MarkShapeChanged();
    }
    // Stored for the data; queries hit triggers as they hit any collider.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }

    // World box around the shape as the transform places it now (also while
    // the collider is disabled). z is the object's world z, with no depth.
    Bounds bounds() const;

    // Data fields in declaration order, for the template loader. Going through
    // them counts as a change of shape.
    template <class V>
    void Fields(V& v) {
        v("isTrigger", isTrigger_);
        v("offset", offset_);
        MarkShapeChanged();
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider2D() = default;

    // Setters of the shape's data call this.
    void MarkShapeChanged() { ++shapeVersion_; }
    // Appends the world pieces of the shape under `toWorld` to `out`.
    virtual void BuildWorldShape(const Affine2D& toWorld, ColliderShape& out) const = 0;
    // Called once after each change of the shape's data, before building.
    virtual void OnShapeDataChanged() const {}

private:
    friend class detail::PhysicsWorld;

    // Rebuilds the world shape when the pose or the data changed; returns
    // whether it did.
    bool Refresh() const;

    Vector2 offset_;
    bool isTrigger_ = false;

    std::uint32_t shapeVersion_ = 1;
    mutable std::uint32_t builtVersion_ = 0;
    mutable Affine2D pose_;
    mutable std::uint64_t poseTick_ = 0;  // the transforms' clock when pose_ was read
    mutable ColliderShape shape_;

    // Broad-phase registration, owned by the physics world.
    int slot_ = -1;
    int proxy_ = -1;
    std::uint32_t generation_ = 0;
    b2AABB treeAabb_{};
};

}  // namespace engine
