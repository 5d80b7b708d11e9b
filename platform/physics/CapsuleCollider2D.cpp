/*
 * Reduces the transform to two unit directions and two lengths, so the rounded ends stay round
 * under uneven scale.
 */
#include "platform/physics/CapsuleCollider2D.h"

namespace engine {
namespace {
// A flattened axis keeps a direction square to the other one.
Vector2 UnitOr(Vector2 v, Vector2 fallback) {
    float m = v.magnitude();
    return m > 0.0f ? v / m : fallback;
}
}  // namespace

void CapsuleCollider2D::BuildWorldShape(const Affine2D& toWorld, ColliderShape& out) const {
    Vector2 ax = toWorld.axisX(), ay = toWorld.axisY();
    float sx = ax.magnitude(), sy = ay.magnitude();
    // With x scaled to zero and ay = (0, 2), ux becomes (1, 0). When both axes vanish, the world
    // axes stand in and no division by zero occurs.
    Vector2 ux = UnitOr(ax, sy > 0.0f ? Vector2{ay.y / sy, -ay.x / sy} : Vector2{1, 0});
    Vector2 uy = UnitOr(ay, Vector2{-ux.y, ux.x});
    CapsuleCore core = MakeCapsule(toWorld.Apply(offset()), ux, uy, size_.x * sx, size_.y * sy,
                                   direction_ == CapsuleDirection2D::Vertical);
    out.AddPiece(core.points, core.count, core.radius);
}

}  // namespace engine
