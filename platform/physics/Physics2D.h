#pragma once
#include <cstdint>
#include <span>

#include "platform/core/LayerMask.h"
#include "platform/core/Object.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace engine {

// One hit of a cast. A hit with no collider is no hit.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    // Where the cast shape touches the collider, on the collider's surface.
    Vector2 point;
    // The collider's surface normal there, pointing back toward the caster.
    Vector2 normal;
    // How far the shape travelled before touching, and that as a fraction of
    // the cast's distance (0 when it touched or overlapped at the start).
    float distance = 0.0f;
    float fraction = 0.0f;
    // Where the centre of the cast shape is when it touches.
    Vector2 centroid;

    explicit operator bool() const { return collider != nullptr; }
};

// The separation of two colliders. distance is negative when they overlap;
// pointA and pointB lie on the surfaces of A and B, and
// pointB = pointA + normal * distance.
struct ColliderDistance2D {
    bool isValid = false;
    float distance = 0.0f;
    Vector2 pointA;
    Vector2 pointB;
    Vector2 normal;

    bool isOverlapped() const { return isValid && distance < 0.0f; }
};

// Geometric queries against the enabled colliders on active objects. The
// game moves its bodies itself; nothing here simulates.
//
// Every query first brings the colliders up to date with their transforms.
// Shapes touching within kContactTolerance count as touching. A shape that
// already touches or overlaps a collider at the start of a cast hits it at
// fraction 0 (touching only when moving toward it). Triggers are hit like any
// other collider.
class Physics2D {
public:
    // Every layer except "Ignore Raycast".
    static constexpr std::int32_t DefaultRaycastLayers = ~(1 << 2);
    // World units (shapes in this game are tens to hundreds of units).
    static constexpr float kContactTolerance = 1e-3f;

    // Sweeps a capsule of `size` centred on `origin`, turned by `angle`
    // degrees, along `direction` for `distance`. Writes the hits, nearest
    // first and one per collider, into `results` and returns their number;
    // when there are more hits than room, the nearest are kept.
    static int CapsuleCast(Vector2 origin, Vector2 size, CapsuleDirection2D capsuleDirection, float angle,
                           Vector2 direction, float distance, std::span<RaycastHit2D> results,
                           std::int32_t layerMask = DefaultRaycastLayers);

    // The nearest collider along a ray; a ray starting inside one hits it at
    // fraction 0.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                std::int32_t layerMask = DefaultRaycastLayers);

    // A collider containing the point, or the circle touching one; with
    // several, the one made first.
    static Collider2D* OverlapPoint(Vector2 point, std::int32_t layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius, std::int32_t layerMask = DefaultRaycastLayers);

    // Closest points of two colliders; not valid when either is missing,
    // disabled, on an inactive object or has no shape.
    static ColliderDistance2D Distance(const Collider2D* colliderA, const Collider2D* colliderB);

    // Brings every collider up to date with its transform now (queries do
    // this themselves).
    static void SyncTransforms();
};

}  // namespace engine
