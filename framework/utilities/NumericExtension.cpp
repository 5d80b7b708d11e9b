#include "framework/utilities/NumericExtension.h"

#include <limits>

namespace NumericExtension {

int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // -2^31 is exact in float; 2^31 is the first float above the int range.
    constexpr float kMin = -2147483648.0f;
    constexpr float kLimit = 2147483648.0f;
    if (value <= kMin) return std::numeric_limits<int>::min();
    if (value >= kLimit) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

float Cut(float value, int tail) {
    const float p = std::pow(10.0f, static_cast<float>(tail));
    return static_cast<float>(TruncateToInt(value * p)) / p;
}

}  // namespace NumericExtension
