/*
 * Registers a collider with the physics world while it is enabled and caches its world shape.
 * Refresh rebuilds that shape only when the data version or the pose differs from the last build,
 * and bounds goes through it before reading the box.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

Collider2D::~Collider2D() { detail::PhysicsWorld::Get().Remove(this); }

void Collider2D::OnEnable() { detail::PhysicsWorld::Get().Add(this); }

void Collider2D::OnDisable() { detail::PhysicsWorld::Get().Remove(this); }

void Collider2D::OnDestroy() { detail::PhysicsWorld::Get().Remove(this); }

bool Collider2D::Refresh() const {
    // The physics queries refresh every collider each time: most have not moved.
    const Transform* t = transform();
    if (builtVersion_ == shapeVersion_ && t->ChainUnchangedSince(poseTick_)) return false;
    poseTick_ = Transform::ChangeTick();
    Affine2D pose = WorldAffine(*t);
    // A changed chain can still give the same pose. poseTick_ has already advanced, so later calls
    // can leave at the first test.
    if (builtVersion_ == shapeVersion_ && pose == pose_) return false;
    // Must run before builtVersion_ catches up, or the data change would go unnoticed here.
    if (builtVersion_ != shapeVersion_) OnShapeDataChanged();
    pose_ = pose;
    builtVersion_ = shapeVersion_;
    shape_.Clear();
    BuildWorldShape(pose, shape_);
    shape_.ComputeAabb(pose.translation());
    return true;
}

Bounds Collider2D::bounds() const {
    Refresh();
    const b2AABB& box = shape_.aabb;
    float z = transform()->position().z;
    Bounds b;
    b.SetMinMax({box.lowerBound.x, box.lowerBound.y, z}, {box.upperBound.x, box.upperBound.y, z});
    return b;
}

}  // namespace engine
