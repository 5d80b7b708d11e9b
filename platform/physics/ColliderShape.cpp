/*
 * Turns a transform hierarchy into a 2D world map and holds the geometry built with it.
 * WorldAffine composes in 2D and switches to a full 3D composition when a level turns about x or
 * y. Colliders append their world pieces with AddPiece, then ComputeAabb boxes them. MakeCapsule
 * supplies the one or two core points of a capsule piece.
 */
#include "platform/physics/ColliderShape.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace engine {
namespace {

// Full 3D composition, for hierarchies that turn about x or y somewhere.
Affine2D WorldAffine3D(const Transform& transform) {
    // m and t map the starting object's local space to the space reached so far, beginning as the
    // identity.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float t[3] = {0, 0, 0};
    for (const Transform* level = &transform; level; level = level->parent()) {
        Quaternion q = level->localRotation();
        Vector3 s = level->localScale();
        Vector3 p = level->localPosition();
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        // Rotation matrix of the quaternion, which holds for unit length only.
        float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                         {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                         {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
        float sc[3] = {s.x, s.y, s.z};
        float nm[3][3];
        float nt[3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // The level's rotation and scale multiply from the left, because a parent acts
                // after its children. Results go to nm and nt since m and t are still being read.
                nm[i][j] = r[i][0] * sc[0] * m[0][j] + r[i][1] * sc[1] * m[1][j] + r[i][2] * sc[2] * m[2][j];
            }
            nt[i] = r[i][0] * sc[0] * t[0] + r[i][1] * sc[1] * t[1] + r[i][2] * sc[2] * t[2];
        }
        nt[0] += p.x;
        nt[1] += p.y;
        nt[2] += p.z;
        for (int i = 0; i < 3; ++i) {
            t[i] = nt[i];
            for (int j = 0; j < 3; ++j) m[i][j] = nm[i][j];
        }
    }
    // Local points have z = 0, so the z column drops out, and the world z row is not needed.
    return {m[0][0], m[1][0], m[0][1], m[1][1], t[0], t[1]};
}

}  // namespace

Affine2D WorldAffine(const Transform& transform) {
    // The game only turns objects about z; then x and y never mix with z and
    // a 2D composition is exact.
    Affine2D w;
    for (const Transform* level = &transform; level; level = level->parent()) {
        Quaternion q = level->localRotation();
        // Restarts from the original object, discarding what w has gathered from lower levels.
        if (q.x != 0.0f || q.y != 0.0f) return WorldAffine3D(transform);
        // Double-angle formulas: q.w and q.z are the cosine and sine of half the turn. For 90
        // degrees both are about 0.707, giving cs = 0 and sn = 1.
        float cs = q.w * q.w - q.z * q.z;
        float sn = 2.0f * q.w * q.z;
        Vector3 s = level->localScale();
        Vector3 p = level->localPosition();
        float la = cs * s.x, lb = sn * s.x, lc = -sn * s.y, ld = cs * s.y;
        Affine2D n;
        n.a = la * w.a + lc * w.b;
        n.b = lb * w.a + ld * w.b;
        n.c = la * w.c + lc * w.d;
        n.d = lb * w.c + ld * w.d;
        // The translation gathered so far is turned and scaled by this level before its own
        // position is added.
        n.tx = la * w.tx + lc * w.ty + p.x;
        n.ty = lb * w.tx + ld * w.ty + p.y;
        w = n;
    }
    return w;
}

void ColliderShape::AddPiece(const b2Vec2* points, int count, float radius) {
    if (count <= 0) return;
    // The start index has to be taken before the insert moves the end of vertices.
    ShapePiece piece{static_cast<int>(vertices.size()), count, radius};
    vertices.insert(vertices.end(), points, points + count);
    pieces.push_back(piece);
}

void ColliderShape::ComputeAabb(Vector2 at) {
    if (pieces.empty()) {
        aabb.lowerBound = aabb.upperBound = b2Vec2(at.x, at.y);
        return;
    }
    // Inverted infinite bounds let the first vertex set both corners.
    b2Vec2 lo(Mathf::Infinity, Mathf::Infinity);
    b2Vec2 hi(-Mathf::Infinity, -Mathf::Infinity);
    for (const ShapePiece& p : pieces) {
        for (int i = p.first; i < p.first + p.count; ++i) {
            const b2Vec2& v = vertices[static_cast<std::size_t>(i)];
            lo = b2Min(lo, b2Vec2(v.x - p.radius, v.y - p.radius));
            hi = b2Max(hi, b2Vec2(v.x + p.radius, v.y + p.radius));
        }
    }
    aabb.lowerBound = lo;
    aabb.upperBound = hi;
}

CapsuleCore MakeCapsule(Vector2 center, Vector2 unitX, Vector2 unitY, float width, float height, bool vertical) {
    width = std::fabs(width);
    height = std::fabs(height);
    float across = vertical ? width : height;
    float along = vertical ? height : width;
    Vector2 axis = vertical ? unitY : unitX;
    CapsuleCore core;
    core.radius = across * 0.5f;
    // The radius comes off each end. A vertical capsule of width 1 and height 3 has radius 0.5 and
    // half 1, so its core points lie 1 either side of the center.
    float half = along * 0.5f - core.radius;
    if (half <= 0.0f) {
        core.count = 1;
        core.points[0] = b2Vec2(center.x, center.y);
        return core;
    }
    core.count = 2;
    core.points[0] = b2Vec2(center.x - axis.x * half, center.y - axis.y * half);
    core.points[1] = b2Vec2(center.x + axis.x * half, center.y + axis.y * half);
    return core;
}

}  // namespace engine
