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

    // Headless runs pass hours of game time in seconds: while on, the clock
    // stands still at the instant it read when switched on and moves on by
    // each engine frame's unscaled time instead, so wall-clock rules (minimum
    // times, fades, day changes) act in such runs. Off again, it stays where
    // the frames took it. SetSource and SetFixed restart it from their time.
    static void SetFollowsFrames(bool follow);
    static bool followsFrames();
    static std::int64_t SystemUtcTicks();
};

}  // namespace engine
