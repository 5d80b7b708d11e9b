/*
 * Solves a quartic by square roots alone when the shifted form has no linear term, and otherwise
 * through one root of a resolvent cubic taken from CubicFunction. The four results are unsorted.
 */
#include "framework/utilities/QuadraticFunction.h"

#include <cmath>

#include "framework/utilities/CubicFunction.h"

std::vector<float> QuadraticFunction::Solutions(float /*a*/, float b, float c, float d, float e) {
    const float P = std::pow(b, 3.0f) / 8.0f - b * c / 2.0f + d;
    if (P == 0.0f) {
        // Biquadratic once shifted by -b/4: y^4 + p y^2 + r with x = y - b/4.
        // (For b = 0 this is x^4 + c x^2 + e itself.)
        const float shift = b / 4.0f;
        const float p = c - 3.0f * b * b / 8.0f;
        const float r = e - b * d / 4.0f + b * b * c / 16.0f - 3.0f * std::pow(b, 4.0f) / 256.0f;
        // For x^4 - 5x^2 + 4, p = -5 and r = 4 give root 3, so y1 = 2 and y2 = 1.
        const float root = std::sqrt(p * p - 4.0f * r);
        const float y1 = std::sqrt((root - p) / 2.0f);
        const float y2 = std::sqrt((-p - root) / 2.0f);
        return {y1 - shift, -y1 - shift, y2 - shift, -y2 - shift};
    }
    const std::vector<float> resolvent =
        CubicFunction::Solutions(1.0f, -c, b * d - 4.0f * e, -(d * d + (b * b - 4.0f * c) * e));
    // The cubic solver returns at least one root, so front() is valid.
    const float y = resolvent.front();
    const float S = std::sqrt(b * b / 4.0f - c + y);
    const float G = b * b / 2.0f - c - y;
    const float D1 = std::sqrt(G - 2.0f * P / S);
    const float D2 = std::sqrt(G + 2.0f * P / S);
    const float h = -b / 2.0f;
    return {(h + S + D1) / 2.0f, (h + S - D1) / 2.0f, (h - S + D2) / 2.0f, (h - S - D2) / 2.0f};
}
