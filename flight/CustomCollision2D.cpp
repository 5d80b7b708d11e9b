/*
 * Builds a contact record either from a cast hit, which already has a point, or from two
 * colliders, whose point must be worked out. The collider pointers are only stored, not owned.
 */
#include "flight/CustomCollision2D.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace {
engine::Vector3 ReferencePoint(const engine::Collider2D* collider) {
    const engine::Transform* t = collider->transform();
    const engine::Vector3 local = t->localPosition();
    const engine::Vector2 offset = collider->offset();
    return t->TransformPoint({local.x + offset.x, local.y + offset.y, local.z});
}
}  // namespace

CustomCollision2D::CustomCollision2D(const engine::RaycastHit2D& hit, engine::Collider2D* capsule, bool isFiery)
    : collider(hit.collider),
      otherCollider(capsule),
      point{hit.point.x, hit.point.y, 0.0f},
      isFlyingCharacterFiery(isFiery) {}

CustomCollision2D::CustomCollision2D(engine::Collider2D* touched, engine::Collider2D* capsule, bool isFiery)
    : collider(touched), otherCollider(capsule), isFlyingCharacterFiery(isFiery) {
    const engine::ColliderDistance2D d = engine::Physics2D::Distance(touched, capsule);
    // pointA lies on the first collider passed in, so the contact point is on the touched object
    // and not on the capsule.
    if (d.isValid) {
        point = {d.pointA.x, d.pointA.y, 0.0f};
    } else if (touched && capsule) {
        const engine::Vector3 a = ReferencePoint(touched);
        const engine::Vector3 b = ReferencePoint(capsule);
        // Reference points at (2, 4) and (4, 0) give (3, 2). If either collider is null, the point
        // keeps its default value.
        point = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0.0f};
    }
}
