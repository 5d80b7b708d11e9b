#pragma once
#include <cmath>
#include <type_traits>

// Small numeric helpers shared by the list and colour helpers.
namespace NumericExtension {

namespace detail {
// Ordering with the managed runtime's rule for floats: NaN sorts below every
// number and equals NaN, so a clamp of NaN is defined.
template <class T>
int CompareTo(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
        if (std::isnan(b)) return 1;
    }
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
}
}  // namespace detail

// min when value compares below min; else value when it is at most max; else
// max. With min above max, values below min give min and all others max.
template <class T>
T Clamp(const T& value, const T& min, const T& max) {
    if (detail::CompareTo(value, min) < 0) return min;
    if (detail::CompareTo(value, max) <= 0) return value;
    return max;
}

// Keeps `tail` decimal places without rounding (truncation toward zero).
// Products beyond the int range are clamped to it; NaN gives 0.
float Cut(float value, int tail);

// Float to int by truncation toward zero, clamped to the int range; NaN is 0.
int TruncateToInt(float value);

inline bool IsEven(int value) { return (value & 1) == 0; }
inline bool IsOdd(int value) { return (value & 1) == 1; }

}  // namespace NumericExtension
