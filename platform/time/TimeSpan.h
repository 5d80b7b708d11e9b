/*
 * Represents a duration as a single signed tick count, which component getters, totals, comparison
 * and hashing all derive from. Factories and constructors turn other units into ticks, and the
 * operators forward to the checked named methods. Values are small and copyable, and arithmetic
 * returns a new span.
 */
#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// A signed duration in 100-nanosecond ticks.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    // Only declared here, because the class is still incomplete at this point; the constexpr
    // definitions follow the class.
    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    constexpr TimeSpan() = default;
    // Explicit, so a bare integer never turns silently into a span of that many ticks.
    explicit constexpr TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Throw ArgumentOutOfRangeException when the total does not fit.
    TimeSpan(int hours, int minutes, int seconds);
    // The argument count decides what the first number means: TimeSpan(1, 0, 0) is one hour,
    // TimeSpan(1, 0, 0, 0) is one day.
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    // The double forms round to the nearest millisecond; NaN throws
    // ArgumentException, a result out of range OverflowException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    // Takes the ticks exactly, without the millisecond rounding of the double forms.
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components carry the sign of the span; Hours is 0..23 in magnitude.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    // Division and remainder both truncate toward zero, so -90 minutes gives Hours -1 and Minutes
    // -30, which add up to the span again.
    constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    // The totals express the whole span in one unit, so -90 minutes is -1.5 in TotalHours. Beyond
    // 2^53 ticks, about 28.5 years, the conversion to double may lose single ticks.
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // Absolute value and negation; both throw OverflowException for MinValue.
    TimeSpan Duration() const;
    TimeSpan Negate() const;
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;

    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    // Add throws before the assignment happens, so an overflow leaves this span unchanged.
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }
    constexpr bool operator==(const TimeSpan&) const = default;
    // The defaulted comparison orders by the signed ticks, so negative spans sort before Zero.
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]": days and the fraction only when not zero.
    std::string ToString() const;

private:
    std::int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

}  // namespace engine

template <>
struct std::hash<engine::TimeSpan> {
    // Hashes the same ticks that equality compares, so equal spans get equal hashes, as unordered
    // containers require.
    std::size_t operator()(const engine::TimeSpan& t) const noexcept { return std::hash<std::int64_t>{}(t.Ticks()); }
};
