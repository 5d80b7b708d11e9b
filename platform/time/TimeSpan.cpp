/*
 * Builds signed durations from int parts or floating-point units, does checked arithmetic on them
 * and prints them. The results come down to one 64-bit tick count. The double factories share one
 * helper that scales to whole milliseconds before converting to ticks, while the int constructors
 * sum exactly in 64-bit integers. Range checks come before the multiplication to ticks, because
 * signed overflow would be undefined behaviour.
 */
#include "platform/time/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Exceptions.h"

namespace engine {
namespace {

// Shared text for two exception types: the int constructors throw ArgumentOutOfRangeException with
// it, the double factories and arithmetic OverflowException.
constexpr const char* kTooLong = "TimeSpan overflowed because the duration is too long.";

// Adding half a millisecond with the sign of the value and then truncating rounds halves away from
// zero: 1.5 ms becomes 2.0 and gives 20,000 ticks, -1.5 ms gives -20,000.
TimeSpan FromMilliseconds(double value, double millisecondsPerUnit) {
    // NaN needs its own test, since both limit comparisons below are false for it and the cast to
    // an integer would be undefined.
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // The limit, about 9.2e14, is below 2^53, so the double holds it exactly. Infinities fail this
    // check too.
    constexpr double kLimit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    if (millis > kLimit || millis < -kLimit) throw OverflowException(kTooLong);
    return TimeSpan(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
    // Parts may exceed their usual range or differ in sign: 1 hour and -30 minutes total 1800
    // seconds. Widening before multiplying keeps the products out of 32-bit arithmetic.
    std::int64_t total = static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60 + seconds;
    if (total > INT64_MAX / TicksPerSecond || total < INT64_MIN / TicksPerSecond)
        throw ArgumentOutOfRangeException(kTooLong);
    ticks_ = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Sum in milliseconds first; the parts are ints, so this cannot overflow 64 bits.
    std::int64_t millis = ((static_cast<std::int64_t>(days) * 3600 * 24 + static_cast<std::int64_t>(hours) * 3600 +
                            static_cast<std::int64_t>(minutes) * 60 + seconds) *
                           1000) +
                          milliseconds;
    if (millis > INT64_MAX / TicksPerMillisecond || millis < INT64_MIN / TicksPerMillisecond)
        throw ArgumentOutOfRangeException(kTooLong);
    ticks_ = millis * TicksPerMillisecond;
}

// The engine:: qualifier is required: inside a member, the plain name would find the one-argument
// static member instead of the two-argument helper.
TimeSpan TimeSpan::FromDays(double value) { return engine::FromMilliseconds(value, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double value) { return engine::FromMilliseconds(value, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double value) { return engine::FromMilliseconds(value, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double value) { return engine::FromMilliseconds(value, 1'000.0); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return engine::FromMilliseconds(value, 1.0); }

TimeSpan TimeSpan::Duration() const {
    // The minimum, -2^63, has no positive counterpart in 64 bits, so negating it would overflow.
    if (ticks_ == INT64_MIN) throw OverflowException("The duration cannot be returned for TimeSpan.MinValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::Negate() const {
    if (ticks_ == INT64_MIN)
        throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    std::int64_t result;
    // The builtin reports overflow through its return value, so the sum is tested without first
    // performing an undefined signed addition.
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) throw OverflowException(kTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    std::int64_t result;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) throw OverflowException(kTooLong);
    return TimeSpan(result);
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so MinValue prints too.
    std::uint64_t mag = ticks_ < 0 ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
    std::uint64_t days = mag / TicksPerDay;
    std::uint64_t rest = mag % TicksPerDay;
    // No % 24 is needed here because rest is already less than one day.
    unsigned hours = static_cast<unsigned>(rest / TicksPerHour);
    unsigned minutes = static_cast<unsigned>(rest / TicksPerMinute % 60);
    unsigned seconds = static_cast<unsigned>(rest / TicksPerSecond % 60);
    unsigned fraction = static_cast<unsigned>(rest % TicksPerSecond);
    // The longest text, for MinValue, is "-10675199.02:48:05.4775808", 26 characters, so the
    // buffer has ample room and n stays the true length.
    char buf[64];
    int n = 0;
    if (ticks_ < 0) buf[n++] = '-';
    if (days != 0) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", hours, minutes, seconds);
    // Zero padding to seven digits keeps the place value: 1 ms is 10,000 ticks and prints as
    // ".0010000".
    if (fraction != 0) n += std::snprintf(buf + n, sizeof buf - n, ".%07u", fraction);
    return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace engine
