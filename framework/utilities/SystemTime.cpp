/*
 * Reads the wall clock as seconds and measures from a launch moment that is stored once, under a
 * mutex, by whichever public call comes first.
 */
#include "framework/utilities/SystemTime.h"

#include <mutex>
#include <optional>

#include "platform/core/StaticState.h"
#include "platform/time/DateTime.h"

namespace {

struct LaunchTime {
    std::mutex mutex;
    std::optional<double> value;
};

LaunchTime& launch() {
    static LaunchTime state;
    return state;
}

// A tick is 100 nanoseconds, so 10,000,000 ticks make one second.
double Now() { return static_cast<double>(engine::DateTime::Now().Ticks()) * 1e-7; }

// Taken on first use, not at program start, as the class's own launch.
double TimeAtLaunch() {
    LaunchTime& l = launch();
    std::lock_guard lock(l.mutex);
    if (!l.value) l.value = Now();
    return *l.value;
}

engine::StaticReset reset_{"SystemTime", [] {
                               LaunchTime& l = launch();
                               std::lock_guard lock(l.mutex);
                               l.value.reset();
                           }};

}  // namespace

double SystemTime::time() {
    // Called only for its side effect: it fixes the launch moment if none is stored yet.
    TimeAtLaunch();
    return Now();
}

double SystemTime::timeSinceLaunch() {
    // Read before Now(), so a first call doesn't subtract a launch moment later than its own
    // reading.
    double atLaunch = TimeAtLaunch();
    return Now() - atLaunch;
}
