/*
 * Keeps one process-wide clock: a source of UTC ticks plus an offset, both under one mutex. A read
 * adds the two and clamps the sum to DateTime's range. While the clock follows frames, the source
 * is frozen and a per-frame hook pushes the offset on by engine time.
 */
#include "platform/time/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    Clock::Source source;
    std::int64_t offset = 0;
    std::atomic<bool> followsFrames{false};
    // Unscaled engine time already added to the clock.
    double followedTime = 0.0;
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::Clock", [] {
                       std::lock_guard lock(state().mutex);
                       state().source = nullptr;
                       state().offset = 0;
                       state().followsFrames = false;
                       state().followedTime = 0.0;
                   }};

std::int64_t ToTicks(double seconds) { return std::llround(seconds * 1e7); }

// Each frame, right after the engine advanced its time. Whole ticks are
// taken from the running total, so rounding never adds up.
void FollowFrame() {
    auto& s = state();
    if (!s.followsFrames) return;
    const double now = Time::unscaledTimeAsDouble();
    std::lock_guard lock(s.mutex);
    if (now < s.followedTime) s.followedTime = 0.0;  // a new engine's time starts again
    // Frames of 1/60 s add 166667 ticks, then 333333 - 166667 = 166666, so the sum stays true to
    // the total.
    s.offset += ToTicks(now) - ToTicks(s.followedTime);
    s.followedTime = now;
}

// Runs at static initialisation, so engines created later each get the frame hook.
[[maybe_unused]] const bool hooked_ = [] {
    Engine::AddCreationHook([](Engine& e) { e.AddFrameHook(FramePhase::Input, [] { FollowFrame(); }); });
    return true;
}();

}  // namespace

std::int64_t Clock::SystemUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return ticks.count() + DateTime::UnixEpochTicks;
}

std::int64_t Clock::UtcNowTicks() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::int64_t ticks = (s.source ? s.source() : SystemUtcTicks()) + s.offset;
    // DateTime::UtcNow packs this value beside the kind bits without a range check of its own, so
    // it must be clamped here.
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

void Clock::SetSource(Source source) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.source = std::move(source);
    s.offset = 0;
}

void Clock::SetFixed(DateTime time) {
    // Converted once, before the source exists, because a source runs under the lock.
    std::int64_t ticks = time.ToUniversalTime().Ticks();
    SetSource([ticks] { return ticks; });
}

void Clock::SetFollowsFrames(bool follow) {
    auto& s = state();
    if (follow && !s.followsFrames) {
        // Read before locking, since UtcNowTicks takes the same non-recursive mutex. The reading
        // already holds the offset, which is therefore cleared below.
        const std::int64_t now = UtcNowTicks();
        std::lock_guard lock(s.mutex);
        s.source = [now] { return now; };
        s.offset = 0;
        s.followedTime = Time::unscaledTimeAsDouble();
    }
    s.followsFrames = follow;
}

bool Clock::followsFrames() { return state().followsFrames; }

void Clock::Advance(TimeSpan by) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.offset += by.Ticks();
}

}  // namespace engine
