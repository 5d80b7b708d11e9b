#pragma once
#include <vector>

#include "platform/core/Component.h"

// Real roots of a cubic. A stateless scene component; only the static
// operation is used. All arithmetic is in 32-bit floats.
class CubicFunction : public engine::Component {
public:
    // Roots of a x^3 + b x^2 + c x + d = 0 (a not 0): three roots when they
    // are distinct and real, otherwise one, or two when a double root exists.
    static std::vector<float> Solutions(float a, float b, float c, float d);
};
