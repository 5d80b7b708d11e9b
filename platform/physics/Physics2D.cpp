#include "platform/physics/Physics2D.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

using detail::PhysicsWorld;

constexpr float kTolerance = Physics2D::kContactTolerance;
constexpr float kInf = Mathf::Infinity;
// Below this distance between the shapes' cores (their shapes without the
// radius) the direction between the closest points is too short to trust,
// and the normal comes from the faces instead.
constexpr float kCoreContact = 10.0f * kTolerance;

// A convex piece placed for the narrow phase. Everything is computed
// relative to a local origin (subtracted through the transform), so the
// numbers stay small far out along the course.
struct Placed {
    b2DistanceProxy proxy;
    b2Transform xf;
};

Placed Place(const b2Vec2* vertices, int count, float radius, b2Vec2 shift) {
    Placed p;
    p.proxy.Set(vertices, count, radius);
    p.xf.Set(shift, 0.0f);
    return p;
}

Placed Place(const ColliderShape& s, const ShapePiece& piece, b2Vec2 shift) {
    return Place(&s.vertices[static_cast<std::size_t>(piece.first)], piece.count, piece.radius, shift);
}

b2Vec2 Vertex(const Placed& p, int i) { return p.proxy.m_vertices[i] + p.xf.p; }

struct Separation {
    float gap;              // between the surfaces; negative when they overlap
    float core;             // between the cores
    b2Vec2 pointA, pointB;  // closest points of the cores
};

Separation Separate(const Placed& a, const Placed& b) {
    b2DistanceInput in;
    in.proxyA = a.proxy;
    in.proxyB = b.proxy;
    in.transformA = a.xf;
    in.transformB = b.xf;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return {out.distance - a.proxy.m_radius - b.proxy.m_radius, out.distance, out.pointA, out.pointB};
}

// Face axis of least overlap between the cores, pointing from A toward B, and
// the overlap along it (negative when the axis separates them). Ties go to
// the axis closest to `preferred`.
float LeastOverlap(const Placed& a, const Placed& b, b2Vec2 preferred, b2Vec2* axis) {
    float best = kInf;
    *axis = preferred;
    auto test = [&](b2Vec2 n) {
        float maxA = -kInf, minB = kInf;
        for (int i = 0; i < a.proxy.m_count; ++i) maxA = std::max(maxA, b2Dot(Vertex(a, i), n));
        for (int i = 0; i < b.proxy.m_count; ++i) minB = std::min(minB, b2Dot(Vertex(b, i), n));
        float overlap = maxA - minB;
        if (overlap < best - kTolerance * 0.01f ||
            (overlap <= best + kTolerance * 0.01f && b2Dot(n, preferred) > b2Dot(*axis, preferred))) {
            best = std::min(best, overlap);
            *axis = n;
        }
    };
    auto faces = [&](const Placed& p) {
        int n = p.proxy.m_count;
        for (int i = 0; i < (n == 2 ? 1 : n); ++i) {
            b2Vec2 e = Vertex(p, (i + 1) % n) - Vertex(p, i);
            float len = e.Length();
            if (len == 0.0f) continue;
            b2Vec2 normal(e.y / len, -e.x / len);
            test(normal);
            test(-normal);
        }
    };
    if (a.proxy.m_count > 1) faces(a);
    if (b.proxy.m_count > 1) faces(b);
    if (best == kInf) test(preferred);
    return best;
}

// Where A and B meet or come closest: signed distance, a point on each
// surface and the normal from A toward B (pointB = pointA + normal * distance).
struct Contact {
    float distance;
    b2Vec2 pointA, pointB, normal;
};

Contact ContactOf(const Placed& a, const Placed& b, const Separation& s, b2Vec2 preferred) {
    float ra = a.proxy.m_radius, rb = b.proxy.m_radius;
    if (s.core > kCoreContact) {
        b2Vec2 n = (1.0f / s.core) * (s.pointB - s.pointA);
        return {s.gap, s.pointA + ra * n, s.pointB - rb * n, n};
    }
    b2Vec2 n;
    float overlap = LeastOverlap(a, b, preferred, &n);
    float distance = -overlap - ra - rb;
    if (overlap <= 0.0f) {
        // Separated or touching cores: the closest points are good.
        return {distance, s.pointA + ra * n, s.pointB - rb * n, n};
    }
    // Overlapping cores: B's deepest point, and its image on A's face.
    float faceA = -kInf;
    for (int i = 0; i < a.proxy.m_count; ++i) faceA = std::max(faceA, b2Dot(Vertex(a, i), n));
    b2Vec2 deepB = Vertex(b, 0);
    for (int i = 1; i < b.proxy.m_count; ++i) {
        if (b2Dot(Vertex(b, i), n) < b2Dot(deepB, n)) deepB = Vertex(b, i);
    }
    b2Vec2 pointA = deepB + (faceA - b2Dot(deepB, n) + ra) * n;
    return {distance, pointA, pointA + distance * n, n};
}

// The shape a query sweeps: a point or a segment with a radius, relative to
// `origin`, moving by `translation`.
struct Swept {
    b2Vec2 origin;
    b2Vec2 points[2];
    int count = 1;
    float radius = 0.0f;
    b2Vec2 translation;
};

Placed PlaceSwept(const Swept& s, float lambda) { return Place(s.points, s.count, s.radius, lambda * s.translation); }

// Moves forward from `lambda` until the shapes touch. The gap between two
// convex shapes is convex along a straight sweep, so each step (gap over
// closing speed) stays short of the contact.
bool AdvanceToContact(const Placed& a, const Swept& s, float& lambda) {
    for (int iteration = 0; iteration < 32; ++iteration) {
        Separation sep = Separate(a, PlaceSwept(s, lambda));
        if (sep.gap <= kTolerance) return true;
        b2Vec2 n = (1.0f / sep.core) * (sep.pointB - sep.pointA);
        float closing = -b2Dot(s.translation, n);
        if (closing <= 0.0f) return false;
        lambda += sep.gap / closing;
        if (lambda > 1.0f) return false;
    }
    return true;
}

struct PieceHit {
    float lambda;
    b2Vec2 point, normal;
};

bool CastPiece(const Placed& a, const Swept& s, PieceHit& hit) {
    b2Vec2 against = -s.translation;
    if (against.LengthSquared() == 0.0f) against.Set(0.0f, 1.0f);
    against.Normalize();

    Placed b0 = PlaceSwept(s, 0.0f);
    Separation start = Separate(a, b0);
    if (start.gap <= kTolerance) {
        Contact c = ContactOf(a, b0, start, against);
        // Touching counts only when moving into the collider.
        bool approaching = b2Dot(s.translation, c.normal) < 0.0f;
        if (start.gap < -kTolerance || approaching) {
            hit = {0.0f, c.pointA, c.normal};
            return true;
        }
        return false;
    }
    if (s.translation.LengthSquared() == 0.0f) return false;

    b2ShapeCastInput in;
    in.proxyA = a.proxy;
    in.proxyB = b0.proxy;
    in.transformA = a.xf;
    in.transformB = b0.xf;
    in.translationB = s.translation;
    b2ShapeCastOutput out;
    float lambda = 0.0f;
    if (b2ShapeCast(&out, &in)) {
        lambda = std::clamp(out.lambda, 0.0f, 1.0f);
    } else if (Separate(a, PlaceSwept(s, 1.0f)).gap > kTolerance) {
        return false;
    }
    // The cast stops within a slop of the contact, short of it or past it
    // for round shapes. Past it, step back along the tangent of the (convex)
    // gap, which lands short; then close in from there.
    Separation at = Separate(a, PlaceSwept(s, lambda));
    if (at.gap < 0.0f) {
        float closing = at.core > 0.0f ? -b2Dot(s.translation, (1.0f / at.core) * (at.pointB - at.pointA)) : 0.0f;
        lambda = closing > 0.0f ? std::max(0.0f, lambda + at.gap / closing) : 0.0f;
    }
    if (!AdvanceToContact(a, s, lambda)) return false;
    Placed b = PlaceSwept(s, lambda);
    Contact c = ContactOf(a, b, Separate(a, b), against);
    hit = {lambda, c.pointA, c.normal};
    return true;
}

struct HitRecord {
    Collider2D* collider;
    float lambda;
    b2Vec2 point, normal;
};

std::vector<HitRecord>& Scratch() {
    static std::vector<HitRecord> hits;
    return hits;
}

b2AABB SweptBox(const Swept& s) {
    b2AABB box;
    box.lowerBound = box.upperBound = s.points[0];
    for (int i = 0; i < s.count; ++i) {
        for (b2Vec2 p : {s.points[i], s.points[i] + s.translation}) {
            box.lowerBound = b2Min(box.lowerBound, p);
            box.upperBound = b2Max(box.upperBound, p);
        }
    }
    b2Vec2 grow(s.radius + kTolerance, s.radius + kTolerance);
    box.lowerBound = box.lowerBound - grow + s.origin;
    box.upperBound = box.upperBound + grow + s.origin;
    return box;
}

// Longest sweep that can still reach a collider from `origin`.
float Reach(const Swept& s, const b2AABB& extent) {
    float far = 0.0f;
    for (float x : {extent.lowerBound.x, extent.upperBound.x}) {
        for (float y : {extent.lowerBound.y, extent.upperBound.y}) {
            far = std::max(far, (b2Vec2(x, y) - s.origin).Length());
        }
    }
    float shape = 0.0f;
    for (int i = 0; i < s.count; ++i) shape = std::max(shape, s.points[i].Length());
    return far + shape + s.radius + 1.0f;
}

int Cast(Swept s, Vector2 direction, float distance, std::span<RaycastHit2D> results, std::int32_t layerMask) {
    if (results.empty()) return 0;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync();

    if (!(distance > 0.0f)) distance = 0.0f;  // negative or NaN
    Vector2 dir = direction.normalized();
    float length = std::min(distance, Reach(s, world.extent()));
    s.translation = length * b2Vec2(dir.x, dir.y);

    std::vector<HitRecord>& hits = Scratch();
    hits.clear();
    for (Collider2D* c : world.Query(SweptBox(s), layerMask)) {
        const ColliderShape& shape = PhysicsWorld::ShapeOf(c);
        HitRecord best{c, kInf, {}, {}};
        for (const ShapePiece& piece : shape.pieces) {
            PieceHit hit;
            if (CastPiece(Place(shape, piece, -s.origin), s, hit) && hit.lambda < best.lambda) {
                best.lambda = hit.lambda;
                best.point = hit.point;
                best.normal = hit.normal;
            }
        }
        if (best.lambda != kInf) hits.push_back(best);
    }

    // Nearest first; equal fractions in the order the colliders were made.
    auto nearer = [](const HitRecord& a, const HitRecord& b) {
        if (a.lambda != b.lambda) return a.lambda < b.lambda;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    };
    std::size_t n = std::min(hits.size(), results.size());
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(n), hits.end(), nearer);

    for (std::size_t i = 0; i < n; ++i) {
        const HitRecord& h = hits[i];
        float travelled = h.lambda * length;
        RaycastHit2D& out = results[i];
        out.collider = h.collider;
        out.point = {h.point.x + s.origin.x, h.point.y + s.origin.y};
        out.normal = {h.normal.x, h.normal.y};
        out.distance = travelled;
        out.fraction = distance > 0.0f && distance != kInf ? travelled / distance : 0.0f;
        out.centroid = Vector2{s.origin.x, s.origin.y} + dir * travelled;
    }
    return static_cast<int>(n);
}

// First collider, by creation, whose shape is within tolerance of `s` (not
// moved).
Collider2D* Overlap(const Swept& s, std::int32_t layerMask) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync();
    Placed b = PlaceSwept(s, 0.0f);
    for (Collider2D* c : world.Query(SweptBox(s), layerMask)) {
        const ColliderShape& shape = PhysicsWorld::ShapeOf(c);
        for (const ShapePiece& piece : shape.pieces) {
            if (Separate(Place(shape, piece, -s.origin), b).gap <= kTolerance) return c;
        }
    }
    return nullptr;
}

Swept PointAt(Vector2 p, float radius) {
    Swept s;
    s.origin = b2Vec2(p.x, p.y);
    s.points[0] = b2Vec2(0.0f, 0.0f);
    s.count = 1;
    s.radius = std::fabs(radius);
    s.translation.SetZero();
    return s;
}

}  // namespace

int Physics2D::CapsuleCast(Vector2 origin, Vector2 size, CapsuleDirection2D capsuleDirection, float angle,
                           Vector2 direction, float distance, std::span<RaycastHit2D> results, std::int32_t layerMask) {
    float rad = angle * Mathf::Deg2Rad;
    Vector2 ux{std::cos(rad), std::sin(rad)};
    Vector2 uy{-ux.y, ux.x};
    CapsuleCore core = MakeCapsule({0, 0}, ux, uy, size.x, size.y, capsuleDirection == CapsuleDirection2D::Vertical);
    Swept s = PointAt(origin, core.radius);
    s.count = core.count;
    s.points[0] = core.points[0];
    s.points[1] = core.points[1];
    return Cast(s, direction, distance, results, layerMask);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::int32_t layerMask) {
    RaycastHit2D hit;
    Cast(PointAt(origin, 0.0f), direction, distance, std::span<RaycastHit2D>(&hit, 1), layerMask);
    return hit;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::int32_t layerMask) {
    return Overlap(PointAt(point, 0.0f), layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, std::int32_t layerMask) {
    return Overlap(PointAt(point, radius), layerMask);
}

ColliderDistance2D Physics2D::Distance(const Collider2D* colliderA, const Collider2D* colliderB) {
    PhysicsWorld& world = PhysicsWorld::Get();
    if (!IsAlive(colliderA) || !IsAlive(colliderB)) return {};
    if (!world.Contains(colliderA) || !world.Contains(colliderB)) return {};
    const ColliderShape& sa = PhysicsWorld::CurrentShape(colliderA);
    const ColliderShape& sb = PhysicsWorld::CurrentShape(colliderB);
    if (sa.empty() || sb.empty()) return {};

    b2Vec2 origin = sa.aabb.GetCenter();
    b2Vec2 towardB = sb.aabb.GetCenter() - origin;
    if (towardB.Normalize() == 0.0f) towardB.Set(0.0f, 1.0f);
    Contact best{kInf, {}, {}, {}};
    for (const ShapePiece& pa : sa.pieces) {
        Placed a = Place(sa, pa, -origin);
        for (const ShapePiece& pb : sb.pieces) {
            Placed b = Place(sb, pb, -origin);
            Contact c = ContactOf(a, b, Separate(a, b), towardB);
            if (c.distance < best.distance) best = c;
        }
    }
    ColliderDistance2D d;
    d.isValid = true;
    d.distance = best.distance;
    d.pointA = {best.pointA.x + origin.x, best.pointA.y + origin.y};
    d.pointB = {best.pointB.x + origin.x, best.pointB.y + origin.y};
    d.normal = {best.normal.x, best.normal.y};
    return d;
}

void Physics2D::SyncTransforms() { PhysicsWorld::Get().Sync(); }

}  // namespace engine
