#pragma once
#include <cstdint>
#include <functional>

#include "platform/math/Vector2.h"

namespace engine {

// The engine's process-wide random numbers. Seedable for repeatable runs;
// a test may inject its own source of 32-bit values.
class Random {
public:
    using Source = std::function<std::uint32_t()>;

    static void InitState(std::uint32_t seed);
    // Replaces the generator; an empty source restores the built-in one.
    static void SetSource(Source source);

    // Integer in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends included.
    static float value();
    // A point inside (or on) the unit circle.
    static Vector2 insideUnitCircle();
    static std::uint32_t NextUInt();
};

}  // namespace engine
