/*
 * Computes points on Bezier curves from the Bernstein formulas and samples whole curves. The curve
 * methods wrap a point formula in a lambda and pass it to Sample, which owns the count check and
 * the spacing of t. The curviness overload first works out a pivot and then continues as an
 * ordinary quadratic curve.
 */
#include "framework/utilities/Bezier.h"

#include <cmath>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/math/Mathf.h"

namespace Modules {

namespace {

template <class PointAt>
std::vector<engine::Vector3> Sample(int count, PointAt pointAt) {
    // Must come before the cast to size_t, which would turn -1 into a huge size.
    if (count < 0)
        throw engine::ArgumentOutOfRangeException("pointsCount must not be negative: " + std::to_string(count));
    std::vector<engine::Vector3> points(static_cast<std::size_t>(count));
    if (count == 0) return points;
    const float step = 1.0f / static_cast<float>(count);
    // With count 4 the step is 0.25 and t takes 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < count; ++i) points[static_cast<std::size_t>(i)] = pointAt(step * static_cast<float>(i + 1));
    return points;
}

}  // namespace

engine::Vector3 Bezier::GetLinearPoint(Vector3 start, Vector3 end, float t) { return start + t * (end - start); }

engine::Vector3 Bezier::GetQuadraticPoint(Vector3 start, Vector3 end, Vector3 pivot, float t) {
    float u = 1.0f - t;
    return u * u * start + 2.0f * u * t * pivot + t * t * end;
}

engine::Vector3 Bezier::GetCubicPoint(Vector3 start, Vector3 end, Vector3 pivot1, Vector3 pivot2, float t) {
    float u = 1.0f - t;
    return u * u * u * start + 3.0f * u * u * t * pivot1 + 3.0f * u * t * t * pivot2 + t * t * t * end;
}

std::vector<engine::Vector3> Bezier::GetLinearCurve(Vector3 start, Vector3 end, int pointsCount) {
    return Sample(pointsCount, [&](float t) { return GetLinearPoint(start, end, t); });
}

std::vector<engine::Vector3> Bezier::GetQuadraticCurve(Vector3 start, Vector3 end, Vector3 pivot, int pointsCount) {
    return Sample(pointsCount, [&](float t) { return GetQuadraticPoint(start, end, pivot, t); });
}

std::vector<engine::Vector3> Bezier::GetCubicCurve(Vector3 start, Vector3 end, Vector3 pivot1, Vector3 pivot2,
                                                   int points) {
    // This switches formula: at t = 0.5 the shared pivot weighs 0.5 here, while the cubic form
    // would give it 0.375 twice, 0.75 in all.
    if (pivot1 == pivot2) return GetQuadraticCurve(start, end, pivot1, points);
    return Sample(points, [&](float t) { return GetCubicPoint(start, end, pivot1, pivot2, t); });
}

std::vector<engine::Vector3> Bezier::GetQuadraticCurve(Vector3 start, Vector3 end, float curviness, int pointsCount) {
    // The straight line interpolates z between the ends, whereas the bent curve below uses a pivot
    // with z = 0.
    if (engine::Mathf::Abs(curviness) < engine::Mathf::Epsilon) return GetLinearCurve(start, end, pointsCount);
    const float half = Vector3::Distance(start, end) / 2.0f;
    const Vector3 mid = start + (end - start) / 2.0f;
    const float dx = end.x - mid.x;
    const float dy = end.y - mid.y;
    // Dividing by len makes (dx, dy) a unit direction, and (dy, -dx) is that direction turned
    // right. From (0,0,0) to (4,0,0) with curviness 1, half is 2 and the pivot is (2,-2,0), so the
    // curve passes (2,-1,0) at t = 0.5. A negative curviness bends it left.
    const float len = std::sqrt(dx * dx + dy * dy);
    // Ends that meet in the x-y plane give no direction to bend away from:
    // the pivot stays at the midpoint instead of becoming NaN.
    const Vector3 pivot = len > 0.0f
                              ? Vector3{mid.x + half * curviness * dy / len, mid.y - half * curviness * dx / len, 0.0f}
                              : Vector3{mid.x, mid.y, 0.0f};
    return GetQuadraticCurve(start, end, pivot, pointsCount);
}

}  // namespace Modules
