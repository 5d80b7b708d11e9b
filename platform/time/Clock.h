#pragma once
#include <cstdint>
#include <functional>

#include "platform/time/DateTime.h"

namespace engine {

// The wall clock behind DateTime::Now and UtcNow. The system clock by
// default; tests and the runner may fix the date or supply their own source.
// Thread-safe.
class Clock {
public:
    // Returns UTC ticks since 0001-01-01. Called under the clock's lock, so
    // it must not read the clock itself.
    using Source = std::function<std::int64_t()>;

    static std::int64_t UtcNowTicks();
    // An empty source restores the system clock. Clears any Advance.
    static void SetSource(Source source);
    // Time stands still at this instant (a local or unspecified value is
    // taken as local time and converted).
    static void SetFixed(DateTime time);
    // Moves the clock on (or back) by a span, whatever the source.
    static void Advance(TimeSpan by);
    static std::int64_t SystemUtcTicks();
};

}  // namespace engine
