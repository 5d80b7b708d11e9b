#include "framework/utilities/CubicFunction.h"

#include <cmath>

namespace {
constexpr float kTwoThirdsPi = 2.0943952f;
constexpr float kOneThird = 0.33333334f;
}  // namespace

std::vector<float> CubicFunction::Solutions(float a, float b, float c, float d) {
    const float B = b / a;
    const float C = c / a;
    const float D = d / a;
    const float Q = (B * B - 3.0f * C) / 9.0f;
    const float R = (2.0f * std::pow(B, 3.0f) - 9.0f * B * C + 27.0f * D) / 54.0f;
    const float Q3 = std::pow(Q, 3.0f);
    const float shift = B / 3.0f;

    std::vector<float> roots;
    if (R * R < Q3) {
        const float theta = std::acos(R / std::sqrt(Q3));
        const float k = -2.0f * std::sqrt(Q);
        roots.push_back(k * std::cos(theta / 3.0f) - shift);
        roots.push_back(k * std::cos(theta / 3.0f + kTwoThirdsPi) - shift);
        roots.push_back(k * std::cos(theta / 3.0f - kTwoThirdsPi) - shift);
        return roots;
    }
    const float s = R >= 0.0f ? 1.0f : -1.0f;
    const float A = -s * std::pow(std::fabs(R) + std::sqrt(R * R - Q3), kOneThird);
    const float F = A == 0.0f ? 0.0f : Q / A;
    roots.push_back((A + F) - shift);
    // A double root exists whenever F equals A, whatever A's sign: testing
    // only positive A would lose it for cubics such as x^3 - 3x + 2.
    if (A != 0.0f && F == A) roots.push_back(-A - shift);
    return roots;
}
