#include "platform/time/Clock.h"

#include <chrono>
#include <mutex>

#include "platform/core/StaticState.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    Clock::Source source;
    std::int64_t offset = 0;
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::Clock", [] {
                       std::lock_guard lock(state().mutex);
                       state().source = nullptr;
                       state().offset = 0;
                   }};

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
    std::int64_t ticks = time.ToUniversalTime().Ticks();
    SetSource([ticks] { return ticks; });
}

void Clock::Advance(TimeSpan by) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.offset += by.Ticks();
}

}  // namespace engine
