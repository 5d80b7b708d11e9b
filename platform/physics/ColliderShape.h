#pragma once
#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

class Transform;

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. Columns (a, b)
// and (c, d) are the images of the local x and y axes.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 axisX() const { return {a, b}; }
    Vector2 axisY() const { return {c, d}; }
    Vector2 translation() const { return {tx, ty}; }
    // Exact comparison: an unchanged transform gives bit-identical results.
    friend bool operator==(const Affine2D&, const Affine2D&) = default;
};

// The map from an object's local space to world x and y, as
// Transform::TransformPoint computes it for points with z = 0.
Affine2D WorldAffine(const Transform& transform);

// One convex piece of a shape: the convex hull of `count` vertices starting
// at `first`, grown by `radius` (a circle is one vertex with a radius, a
// capsule two).
struct ShapePiece {
    int first = 0;
    int count = 0;
    float radius = 0.0f;
};

// A collider's shape in world space, as convex pieces.
struct ColliderShape {
    std::vector<b2Vec2> vertices;
    std::vector<ShapePiece> pieces;
    b2AABB aabb{};

    void Clear() {
        vertices.clear();
        pieces.clear();
    }
    void AddPiece(const b2Vec2* points, int count, float radius);
    // Tight box around every piece; a shape without pieces is the point `at`.
    void ComputeAabb(Vector2 at);
    bool empty() const { return pieces.empty(); }
};

// The core of a capsule: a point or a segment, and the radius around it.
struct CapsuleCore {
    b2Vec2 points[2]{};
    int count = 1;
    float radius = 0.0f;
};

// A capsule of `width` along unitX and `height` along unitY (both unit
// vectors), centred on `center`. The rounded ends lie along the capsule's
// direction; when the length along it is below the cross size the capsule is
// a circle of half the cross size.
CapsuleCore MakeCapsule(Vector2 center, Vector2 unitX, Vector2 unitY, float width, float height, bool vertical);

}  // namespace engine
