#pragma once
#include <vector>

#include "platform/core/Component.h"

// Roots of a fourth-degree polynomial (Ferrari's method). A stateless scene
// component; only the static operation is used. All arithmetic is in floats.
class QuadraticFunction : public engine::Component {
public:
    // Four entries: the roots of x^4 + b x^3 + c x^2 + d x + e = 0. The
    // leading coefficient `a` is not read: pass coefficients divided by it.
    // Roots that are not real come out as NaN.
    static std::vector<float> Solutions(float a, float b, float c, float d, float e);
};
