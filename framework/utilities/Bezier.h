#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace Modules {

// Points of linear, quadratic and cubic Bezier curves, and curves sampled
// into n points at t = 1/n, 2/n, ..., 1 (the start point is left out, the
// last point is the end point). A negative count throws
// engine::ArgumentOutOfRangeException.
class Bezier {
public:
    using Vector3 = engine::Vector3;

    static Vector3 GetLinearPoint(Vector3 start, Vector3 end, float t);
    static Vector3 GetQuadraticPoint(Vector3 start, Vector3 end, Vector3 pivot, float t);
    static Vector3 GetCubicPoint(Vector3 start, Vector3 end, Vector3 pivot1, Vector3 pivot2, float t);

    static std::vector<Vector3> GetLinearCurve(Vector3 start, Vector3 end, int pointsCount);
    static std::vector<Vector3> GetQuadraticCurve(Vector3 start, Vector3 end, Vector3 pivot, int pointsCount);
    // Equal pivots give the quadratic curve through pivot1.
    static std::vector<Vector3> GetCubicCurve(Vector3 start, Vector3 end, Vector3 pivot1, Vector3 pivot2, int points);
    // The pivot lies half the start-end distance times curviness from the
    // midpoint, to the right of the start-to-end direction in the x-y plane
    // (z = 0); a curviness of 0 gives the straight line.
    static std::vector<Vector3> GetQuadraticCurve(Vector3 start, Vector3 end, float curviness, int pointsCount);
};

}  // namespace Modules
