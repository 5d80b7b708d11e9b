/*
 * Turns the outline into convex pieces in local space, then maps them to world space on request.
 * OnShapeDataChanged applies the offset, drops repeated points and keeps a convex ring whole; a
 * concave one is made counter-clockwise and cut into triangles. BuildWorldShape only transforms
 * those cached vertices and appends them, so the splitting is not repeated when just the transform
 * changes.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>

namespace engine {
namespace {

// Positive when o, a, b turn counter-clockwise, negative when clockwise, zero when they lie on one
// line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool IsConvex(const std::vector<Vector2>& p) {
    int n = static_cast<int>(p.size());
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        float c = Cross(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>((i + 1) % n)],
                        p[static_cast<std::size_t>((i + 2) % n)]);
        // A straight corner has no turning direction, so it neither sets nor breaks the common
        // sign.
        if (c == 0.0f) continue;
        int s = c > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Needs a, b, c counter-clockwise. Points on an edge count as inside, so a vertex touching the
    // candidate ear blocks it.
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping of a simple polygon given counter-clockwise. What cannot be
// clipped (a self-crossing outline) is kept as one last piece.
void Triangulate(std::vector<Vector2> ring, std::vector<Vector2>& verts, std::vector<ShapePiece>& pieces) {
    auto emit = [&](std::initializer_list<Vector2> pts) {
        pieces.push_back({static_cast<int>(verts.size()), static_cast<int>(pts.size()), 0.0f});
        verts.insert(verts.end(), pts);
    };
    // Each pass cuts off one corner: a ring of five points gives two ears here and the remaining
    // triangle below, three pieces in all.
    while (ring.size() > 3) {
        std::size_t n = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            Vector2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            // In a counter-clockwise ring this corner is reflex or straight, so it cannot be an
            // ear.
            if (Cross(a, b, c) <= 0.0f) continue;
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (InTriangle(ring[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            emit({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;
    }
    // A last triangle without area is dropped; a longer ring that could not be clipped is kept
    // whole.
    if (ring.size() >= 3 && (ring.size() > 3 || Cross(ring[0], ring[1], ring[2]) != 0.0f)) {
        pieces.push_back({static_cast<int>(verts.size()), static_cast<int>(ring.size()), 0.0f});
        verts.insert(verts.end(), ring.begin(), ring.end());
    }
}

}  // namespace

void PolygonCollider2D::OnShapeDataChanged() const {
    localVertices_.clear();
    localPieces_.clear();
    std::vector<Vector2> ring;
    ring.reserve(points_.size());
    for (Vector2 p : points_) {
        Vector2 q = p + offset();
        // Repeated points would make zero-length edges.
        if (!ring.empty() && ring.back().x == q.x && ring.back().y == q.y) continue;
        ring.push_back(q);
    }
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y) ring.pop_back();
    if (ring.empty()) return;
    // One or two points cannot be split, so they are kept as a single piece as well.
    if (ring.size() < 3 || IsConvex(ring)) {
        localPieces_.push_back({0, static_cast<int>(ring.size()), 0.0f});
        localVertices_ = std::move(ring);
        return;
    }
    float area = 0.0f;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
        // Sums to twice the signed area; only the sign is used, negative meaning clockwise.
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) std::reverse(ring.begin(), ring.end());
    Triangulate(std::move(ring), localVertices_, localPieces_);
}

void PolygonCollider2D::BuildWorldShape(const Affine2D& toWorld, ColliderShape& out) const {
    int base = static_cast<int>(out.vertices.size());
    for (Vector2 v : localVertices_) {
        Vector2 w = toWorld.Apply(v);
        out.vertices.emplace_back(w.x, w.y);
    }
    // Piece indices are local. With 4 vertices already in the output, a piece starting at 3 must
    // start at 7.
    for (ShapePiece p : localPieces_) out.pieces.push_back({base + p.first, p.count, 0.0f});
}

}  // namespace engine
