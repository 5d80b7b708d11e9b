#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/TimeSpan.h"

namespace engine {

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : int {
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6
};

// How ParseExact and Parse treat white space and time zones; the values are
// bit flags and may be combined.
enum class DateTimeStyles : int {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowWhiteSpaces = 3,
    AdjustToUniversal = 16,
    AssumeLocal = 32,
    AssumeUniversal = 64,
    RoundtripKind = 128,
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasStyle(DateTimeStyles set, DateTimeStyles flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// A date and time of day in 100-nanosecond ticks since 0001-01-01 00:00:00,
// with a kind. Comparisons look at the ticks only, never at the kind. Local
// conversions go through the C library's time zone (TZ).
class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // 1970-01-01 00:00:00, kind Utc

    constexpr DateTime() = default;
    // Throw ArgumentOutOfRangeException outside 0001-01-01 .. 9999-12-31.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // Wall-clock time from engine::Clock.
    static DateTime UtcNow();
    static DateTime Now();    // local, kind Local
    static DateTime Today();  // local midnight, kind Local

    constexpr std::int64_t Ticks() const { return static_cast<std::int64_t>(data_ & kTicksMask); }
    DateTimeKind Kind() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const;

    static DateTime SpecifyKind(DateTime value, DateTimeKind kind);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // Unspecified counts as local here and as UTC in ToLocalTime; results
    // outside the range are clamped to MinValue/MaxValue.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The signed 64-bit form that stored settings keep: ticks and kind bits;
    // a local time stores its UTC ticks with bit 63 set (so it is negative).
    std::int64_t ToBinary() const;
    // Throws ArgumentException when the ticks fall outside the range.
    static DateTime FromBinary(std::int64_t dateData);

    // Arithmetic keeps the kind. The double forms round to the nearest
    // millisecond. A result out of range throws ArgumentOutOfRangeException.
    DateTime Add(TimeSpan value) const;
    DateTime AddTicks(std::int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int months) const;  // the day is clamped to the new month's length
    DateTime AddYears(int years) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(Ticks() - other.Ticks()); }
    DateTime Subtract(TimeSpan value) const;

    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Subtract(value); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan value) { return *this = Add(value); }
    DateTime& operator-=(TimeSpan value) { return *this = Subtract(value); }
    bool operator==(const DateTime& other) const { return Ticks() == other.Ticks(); }
    std::strong_ordering operator<=>(const DateTime& other) const { return Ticks() <=> other.Ticks(); }

    // Unix time of the instant (local and unspecified values are converted
    // to UTC first), rounded down.
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);            // kind Utc
    static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);  // kind Utc
    std::int64_t ToUnixTimeSeconds() const;
    std::int64_t ToUnixTimeMilliseconds() const;

    // Invariant text. ToString() is "G" ("MM/dd/yyyy HH:mm:ss"). A format is
    // a one-letter standard form (d D f F g G m o r s t T u U y) or a custom
    // pattern (yyyy MM dd HH hh mm ss f..fffffff F..FFFFFFF tt K zzz, quotes
    // and backslash escapes; other characters are copied).
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    // Parses ISO forms "yyyy-MM-dd[(T| )HH:mm[:ss[.fffffff]]][Z|+hh:mm]" and
    // the invariant "MM/dd/yyyy[ HH:mm[:ss]]". A zone designator gives the
    // local time of that instant (kind Local) unless the styles say otherwise.
    static std::optional<DateTime> TryParse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static DateTime Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);  // FormatException
    // Exactly in a custom pattern; a literal 'Z' in the pattern marks UTC.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format,
                                                 DateTimeStyles styles = DateTimeStyles::None);
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeStyles styles = DateTimeStyles::None);

private:
    static constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
    static constexpr std::uint64_t kKindUtc = 0x4000'0000'0000'0000ull;
    static constexpr std::uint64_t kKindLocal = 0x8000'0000'0000'0000ull;
    static constexpr std::uint64_t kKindLocalAmbiguousDst = 0xC000'0000'0000'0000ull;

    struct Raw {};
    constexpr DateTime(Raw, std::uint64_t data) : data_(data) {}
    static DateTime FromLocalTicks(std::int64_t ticks, bool ambiguousDst);
    DateTime AddScaled(double value, std::int64_t millisecondsPerUnit) const;
    bool IsAmbiguousDst() const { return (data_ & ~kTicksMask) == kKindLocalAmbiguousDst; }

    // Bits 0-61 ticks, bits 62-63 the kind; "local, daylight instance of an
    // ambiguous hour" is both bits, so a round trip through UTC keeps the hour.
    std::uint64_t data_ = 0;

    friend class TimeZoneInfo;
};

inline constexpr DateTime DateTime::MinValue{DateTime::Raw{}, 0};
inline constexpr DateTime DateTime::MaxValue{DateTime::Raw{}, static_cast<std::uint64_t>(DateTime::MaxTicks)};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::Raw{},
                                              static_cast<std::uint64_t>(DateTime::UnixEpochTicks) | kKindUtc};

// The device's time zone, read through the C library (TZ); a change of TZ
// takes effect at the next call.
class TimeZoneInfo {
public:
    // The offset from UTC at a time: a Utc value is an instant; a local or
    // unspecified one is a wall-clock time, where a skipped or repeated hour
    // takes the standard (smaller) offset unless the value is marked as the
    // daylight instance of a repeated hour.
    static TimeSpan GetLocalUtcOffset(DateTime time);
};

}  // namespace engine

template <>
struct std::hash<engine::DateTime> {
    std::size_t operator()(const engine::DateTime& d) const noexcept { return std::hash<std::int64_t>{}(d.Ticks()); }
};
