/*
 * Implements calendar arithmetic, local time conversion, formatting and parsing on one 64-bit
 * word: 100 ns ticks since 0001-01-01 in the low 62 bits, the kind in the top two. Date parts are
 * worked out from the ticks on demand. Local conversions refresh the zone first and then ask the C
 * library for offsets; a wall-clock time may have no valid offset or two, so one kind pattern
 * marks the daylight pass of a repeated hour. Both parsers gather fields through the same cursor
 * and finish in the same resolver.
 */
#include "platform/time/DateTime.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/time/Clock.h"

namespace engine {
namespace {

// [SECTION] Calendar

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000;  // 2^62
constexpr std::int64_t kSecondsTo1970 = DateTime::UnixEpochTicks / kTicksPerSecond;
// The whole calendar's length in milliseconds. A shift that stays below it can be turned into
// ticks without overflowing 64 bits.
constexpr std::int64_t kMaxMillis = (DateTime::MaxTicks + 1) / TimeSpan::TicksPerMillisecond;

// Days of the year before each month, with the year's length at index 12, so month m has days[m] -
// days[m - 1] days: February has 59 - 31 = 28.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool LeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

const int* DaysToMonth(int year) { return LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365; }

// Ticks of midnight of a valid date.
std::int64_t DateToTicks(int year, int month, int day) {
    const int* days = DaysToMonth(year);
    // Full years before this one, each 365 days plus the leap days among them. For 1970-01-01 that
    // is 1969 * 365 + 492 - 19 + 4 = 719162 days. The date must be valid, as the month indexes the
    // table unchecked.
    std::int64_t y = year - 1;
    std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * kTicksPerDay;
}

bool ValidDate(int year, int month, int day) {
    // The month is checked before it is used as a table index on the lines below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const int* days = DaysToMonth(year);
    return day <= days[month] - days[month - 1];
}

struct DateParts {
    int year, month, day, dayOfYear;
};

// Peels off 400-year cycles (146097 days), centuries (36524), 4-year groups (1461) and years
// (365). What is left of n is the zero-based day of the year.
DateParts SplitDate(std::int64_t ticks) {
    int n = static_cast<int>(ticks / kTicksPerDay);
    int y400 = n / 146097;
    n -= y400 * 146097;
    int y100 = n / 36524;
    // The last day of a 400-year cycle has n = 146096, and 146096 / 36524 is 4. It still belongs
    // to the fourth century, index 3.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    int y4 = n / 1461;
    n -= y4 * 1461;
    int y1 = n / 365;
    // The same for day 366 of a leap year: 1460 / 365 is 4, but the day is still in year 3 of its
    // group.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    DateParts p{};
    p.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    p.dayOfYear = n + 1;
    const int* days = DaysToMonth(p.year);
    // A first guess that never overshoots, because no month is longer than 32 days. Day 59 of a
    // common year starts at month 2, steps to 3 as 59 >= days[2], and comes out as March 1.
    int m = (n >> 5) + 1;
    while (n >= days[m]) ++m;
    p.month = m;
    p.day = n - days[m - 1] + 1;
    return p;
}

// Integer division rounds toward zero; this rounds down, so -1 by 10 gives -1 and not 0. A second
// is then the same length on both sides of zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

[[noreturn]] void ThrowBadDate() {
    throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
}
[[noreturn]] void ThrowBadAdd() {
    throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
}

// [SECTION] Time zone through the C library

// Offset in seconds east of UTC at an instant given in seconds since 0001.
std::int64_t OffsetAtUtcSeconds(std::int64_t utcSeconds) {
    // The C library counts from 1970, so the base is shifted first. If the lookup fails, the
    // offset counts as 0, the same as UTC.
    time_t t = static_cast<time_t>(utcSeconds - kSecondsTo1970);
    struct tm parts {};
    if (!localtime_r(&t, &parts)) return 0;
    // Seconds east of UTC with daylight time already included.
    return parts.tm_gmtoff;
}

struct LocalOffsets {
    std::int64_t chosen;  // seconds
    bool ambiguous;       // the wall-clock time occurs twice
    std::int64_t larger;  // the daylight offset of a repeated hour
};

// Offsets valid for a wall-clock time: o such that the instant local - o
// shows offset o. None means a skipped hour; two mean a repeated hour.
LocalOffsets OffsetsForLocalSeconds(std::int64_t localSeconds, bool ambiguousDst) {
    // The wall-clock time is used as if it were UTC, and a day is tried on either side. That
    // brings in the offsets before and after a nearby zone change, without knowing yet which one
    // applies.
    std::int64_t candidates[3] = {OffsetAtUtcSeconds(localSeconds - 86400), OffsetAtUtcSeconds(localSeconds),
                                  OffsetAtUtcSeconds(localSeconds + 86400)};
    std::int64_t lo = INT64_MAX, hi = INT64_MIN, anyLo = INT64_MAX;
    for (std::int64_t o : candidates) {
        anyLo = std::min(anyLo, o);
        // Keeps an offset only if the instant it leads to really shows it. In New York's autumn
        // change, 01:30 works with -4 h (05:30 UTC) and with -5 h (06:30 UTC), so lo and hi end up
        // different.
        if (OffsetAtUtcSeconds(localSeconds - o) != o) continue;
        lo = std::min(lo, o);
        hi = std::max(hi, o);
    }
    // New York's skipped 02:30 in spring takes -5 h, which is 07:30 UTC and reads back as 03:30.
    if (lo == INT64_MAX) return {anyLo, false, anyLo};  // skipped hour: standard offset
    bool ambiguous = lo != hi;
    // A repeated hour resolves to the smaller offset unless the caller knows it is the daylight
    // pass. The flag has no effect on a time that occurs once.
    return {ambiguous && ambiguousDst ? hi : lo, ambiguous, hi};
}

std::int64_t LocalOffsetTicks(std::int64_t localTicks, bool ambiguousDst) {
    return OffsetsForLocalSeconds(FloorDiv(localTicks, kTicksPerSecond), ambiguousDst).chosen * kTicksPerSecond;
}

struct LocalFromUtc {
    std::int64_t offsetTicks;
    bool ambiguousDst;  // the instant is the daylight one of a repeated hour
};

std::atomic<std::uint64_t> g_zoneReads{0};  // raised whenever the zone is read again

LocalFromUtc OffsetFromUtc(std::int64_t utcTicks) {
    std::int64_t utcSeconds = FloorDiv(utcTicks, kTicksPerSecond);
    // Clocks are read many times a second: the last second's answer is kept
    // per thread until the zone is read again.
    thread_local std::int64_t cachedSecond = 0;
    // The all-ones start differs from the counter's first values, so a thread's first call misses
    // the cache.
    thread_local std::uint64_t cachedZone = ~std::uint64_t{0};
    thread_local LocalFromUtc cached{};
    // Read before the offsets are computed. If another thread re-reads the zone meanwhile, the
    // answer is stored under the old number and will not be reused after the change.
    const std::uint64_t zone = g_zoneReads.load(std::memory_order_acquire);
    if (zone == cachedZone && utcSeconds == cachedSecond) return cached;
    std::int64_t offset = OffsetAtUtcSeconds(utcSeconds);
    // The instant itself has just one offset. Its wall-clock time is searched again only to learn
    // whether it occurs twice; the daylight pass is the one with the larger offset.
    LocalOffsets at = OffsetsForLocalSeconds(utcSeconds + offset, false);
    cached = {offset * kTicksPerSecond, at.ambiguous && offset == at.larger};
    cachedSecond = utcSeconds;
    cachedZone = zone;
    return cached;
}

// Picks up a changed zone before a conversion. The C library re-reads the
// zone file on every tzset, which costs a file lookup per clock read; the
// zone is read again when TZ changes, and otherwise at most once a second.
void RefreshZone() {
    static std::mutex mutex;
    static std::string lastTz;
    static bool lastHadTz = false;
    static std::chrono::steady_clock::time_point lastRead;
    static bool read = false;
    // Guards the remembered state and keeps two threads from running tzset through this function
    // at once.
    std::lock_guard lock(mutex);
    const char* tz = std::getenv("TZ");
    const auto now = std::chrono::steady_clock::now();
    // Going from unset to set, or back, is a change in itself, hence the separate flag beside the
    // remembered text.
    const bool tzChanged = (tz != nullptr) != lastHadTz || (tz && lastTz != tz);
    if (read && !tzChanged && now - lastRead < std::chrono::seconds(1)) return;
    tzset();
    // Raised after tzset, so that a thread seeing the new number looks its offset up again instead
    // of using its cached one.
    g_zoneReads.fetch_add(1, std::memory_order_release);
    read = true;
    lastRead = now;
    lastHadTz = tz != nullptr;
    lastTz = tz ? tz : "";
}

// [SECTION] Text helpers

void AppendInt(std::string& out, std::int64_t value, int minDigits) {
    char buf[24];
    int n = 0;
    bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic because INT64_MIN has no positive counterpart
    // in the signed type.
    std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Digits come out last first and are copied in reverse below. The loop body runs at least
    // once, so 0 still gives one digit.
    do {
        buf[n++] = static_cast<char>('0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    while (n < minDigits) buf[n++] = '0';
    if (negative) out += '-';
    while (n > 0) out += buf[--n];
}

void AppendOffset(std::string& out, std::int64_t offsetTicks, int digits, bool withMinutes) {
    // The sign is written apart from the hours, so an offset of minus half an hour keeps it:
    // "-00:30".
    out += offsetTicks < 0 ? '-' : '+';
    std::int64_t mag = offsetTicks < 0 ? -offsetTicks : offsetTicks;
    AppendInt(out, mag / TimeSpan::TicksPerHour, digits);
    if (withMinutes) {
        out += ':';
        AppendInt(out, mag / TimeSpan::TicksPerMinute % 60, 2);
    }
}

int RunLength(std::string_view s, std::size_t i) {
    std::size_t j = i;
    while (j < s.size() && s[j] == s[i]) ++j;
    return static_cast<int>(j - i);
}

// Maps a one-letter format to its full pattern. An unknown letter gives an empty view, which
// ToString turns into an exception and TryParseExact into no result.
std::string_view StandardPattern(char c) {
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
        case 'U':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            // The zone name is quoted because a bare M would be read as a month. It is fixed text,
            // which is why ToString converts local values to UTC before using this pattern.
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return {};
    }
}

// Copies a quoted literal starting at the quote; returns the index after it.
std::size_t QuotedLiteral(std::string_view f, std::size_t i, std::string* out) {
    char quote = f[i++];
    while (i < f.size() && f[i] != quote) {
        // A backslash makes the next character literal, so the quote character itself can appear
        // inside the quotes.
        if (f[i] == '\\' && i + 1 < f.size()) ++i;
        if (out) *out += f[i];
        ++i;
    }
    if (i >= f.size())
        throw FormatException("Cannot find a matching quote character for the character '" + std::string(1, quote) +
                              "'.");
    return i + 1;
}

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s, bool leading, bool trailing) {
    while (leading && !s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (trailing && !s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// [SECTION] Parsing

struct ParsedFields {
    // Date parts start at -1, meaning not given, so Resolve can tell a missing part from a zero
    // that was read and must be refused. Time parts simply default to midnight.
    int year = -1, month = -1, day = -1;
    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;  // ticks
    int pm = -1;                // -1 none, 0 AM, 1 PM
    bool hasZone = false;
    bool zoneIsZ = false;
    std::int64_t offsetTicks = 0;
};

// Reads forward over text it does not own, so the text must outlive it. Digits and Offset may have
// moved on when they fail; there is no way back, and the parsers give up at that point.
class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}
    bool AtEnd() const { return i_ >= s_.size(); }
    char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
    bool Accept(char c) {
        // Peek returns '\0' at the end, so without the AtEnd test an expected '\0' would match
        // past the text.
        if (Peek() != c || AtEnd()) return false;
        ++i_;
        return true;
    }
    // Between min and max decimal digits.
    bool Digits(int minCount, int maxCount, int& value, int* count = nullptr) {
        int n = 0;
        value = 0;
        // Stops at maxCount even if more digits follow, which lets fields stand side by side:
        // "20240305" under "yyyyMMdd" reads as 2024, 03 and 05.
        while (n < maxCount && !AtEnd() && s_[i_] >= '0' && s_[i_] <= '9') {
            value = value * 10 + (s_[i_++] - '0');
            ++n;
        }
        if (count) *count = n;
        return n >= minCount;
    }
    bool Word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    // "+hh:mm", "+hhmm" or "+hh".
    bool Offset(std::int64_t& ticks, bool needMinutes) {
        char sign = Peek();
        if (sign != '+' && sign != '-') return false;
        ++i_;
        int h = 0, m = 0;
        if (!Digits(1, 2, h)) return false;
        // After a colon two minute digits are required. Without one they may be left out unless
        // needMinutes is set, so "+05" passes for a caller that does not need them.
        if (Accept(':')) {
            if (!Digits(2, 2, m)) return false;
        } else if (!Digits(needMinutes ? 2 : 0, 2, m)) {
            return false;
        }
        if (h > 14 || m > 59) return false;
        // The sign applies to hours and minutes together: "-03:30" is minus three and a half
        // hours.
        ticks = (h * TimeSpan::TicksPerHour + m * TimeSpan::TicksPerMinute) * (sign == '-' ? -1 : 1);
        return true;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

bool Fraction(Cursor& c, int minDigits, int maxDigits, std::int64_t& ticks) {
    int value = 0, count = 0;
    if (!c.Digits(minDigits, maxDigits, value, &count)) return false;
    std::int64_t t = value;
    // Pads the digits to seven places, since a tick is a ten-millionth of a second: "25" becomes
    // 2,500,000 ticks, a quarter second. Callers allow at most seven digits, which also keeps the
    // value within an int.
    for (int k = count; k < 7; ++k) t *= 10;
    ticks = t;
    return true;
}

// Turns the gathered fields into a value, or nothing if a part is out of range. Range checks are
// made here because the parsers only look at the shape of the text.
std::optional<DateTime> Resolve(const ParsedFields& f, DateTimeStyles styles) {
    int year = f.year, month = f.month, day = f.day;
    // With no date at all, the time falls on today's local date. If only some parts are given, the
    // missing ones become 1, so a year and month mean the first of that month.
    if (year < 0 && month < 0 && day < 0) {
        DateTime today = DateTime::Today();
        year = today.Year();
        month = today.Month();
        day = today.Day();
    }
    if (year < 0) year = 1;
    if (month < 0) month = 1;
    if (day < 0) day = 1;
    int hour = f.hour;
    if (f.pm >= 0) {
        // With an AM or PM mark the hour must be 1 to 12. Then 12 AM becomes 0, 12 PM stays 12 and
        // 7 PM becomes 19.
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (f.pm == 1 ? 12 : 0);
    }
    if (!ValidDate(year, month, day) || hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    std::int64_t ticks = DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour +
                         f.minute * TimeSpan::TicksPerMinute + f.second * kTicksPerSecond + f.fraction;
    bool toUtc = HasStyle(styles, DateTimeStyles::AdjustToUniversal);
    // A zone in the text wins over the Assume styles. Its offset is taken off to reach UTC, so
    // 10:00 at +02:00 is 08:00 UTC.
    if (f.hasZone || HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
        std::int64_t utc = ticks - (f.hasZone ? f.offsetTicks : 0);
        if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks) return std::nullopt;
        DateTime instant(utc, DateTimeKind::Utc);
        // The instant is handed back in local time unless the caller asked for UTC, or asked to
        // keep the kind and the text ended in Z.
        bool keepUtc = toUtc || (HasStyle(styles, DateTimeStyles::RoundtripKind) && f.zoneIsZ);
        return keepUtc ? instant : instant.ToLocalTime();
    }
    if (HasStyle(styles, DateTimeStyles::AssumeLocal)) {
        DateTime local(ticks, DateTimeKind::Local);
        return toUtc ? local.ToUniversalTime() : local;
    }
    // With neither a zone nor an Assume style there is nothing to convert from, so
    // AdjustToUniversal has no effect here.
    return DateTime(ticks, DateTimeKind::Unspecified);
}

bool ParseTime(Cursor& c, ParsedFields& f) {
    // Hours and minutes are required; seconds are optional, and a fraction is read only after
    // seconds. Values such as 99 pass here and are refused in Resolve.
    if (!c.Digits(1, 2, f.hour) || !c.Accept(':') || !c.Digits(2, 2, f.minute)) return false;
    if (c.Accept(':')) {
        if (!c.Digits(2, 2, f.second)) return false;
        if (c.Accept('.') && !Fraction(c, 1, 7, f.fraction)) return false;
    }
    return true;
}

bool ParseZone(Cursor& c, ParsedFields& f) {
    if (c.Accept('Z')) {
        f.hasZone = f.zoneIsZ = true;
        return true;
    }
    if (c.Peek() == '+' || c.Peek() == '-') {
        f.hasZone = true;
        return c.Offset(f.offsetTicks, false);
    }
    // No zone is a valid outcome. The cursor stays put and hasZone stays false, so the caller
    // decides whether the leftover text is an error.
    return true;
}

}  // namespace

// [SECTION] Construction and parts

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) {
    // Ticks outside the calendar would run into the kind bits above them, so they are refused
    // before the two are joined.
    if (ticks < MinTicks || ticks > MaxTicks)
        throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    std::uint64_t bits = kind == DateTimeKind::Utc ? kKindUtc : kind == DateTimeKind::Local ? kKindLocal : 0;
    data_ = static_cast<std::uint64_t>(ticks) | bits;
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind) {
    // Must come before DateToTicks, which indexes its month table unchecked.
    if (!ValidDate(year, month, day)) ThrowBadDate();
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw ArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRangeException("Valid values are between 0 and 999, inclusive.");
    std::int64_t ticks = DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour +
                         minute * TimeSpan::TicksPerMinute + second * kTicksPerSecond +
                         millisecond * TimeSpan::TicksPerMillisecond;
    *this = DateTime(ticks, kind);
}

// Clamps instead of throwing, so converting an instant close to either end of the calendar sticks
// at the limit. The daylight mark is kept in the kind bits for later conversions back to UTC.
DateTime DateTime::FromLocalTicks(std::int64_t ticks, bool ambiguousDst) {
    ticks = std::clamp(ticks, MinTicks, MaxTicks);
    return DateTime(Raw{}, static_cast<std::uint64_t>(ticks) | (ambiguousDst ? kKindLocalAmbiguousDst : kKindLocal));
}

DateTime DateTime::UtcNow() { return DateTime(Raw{}, static_cast<std::uint64_t>(Clock::UtcNowTicks()) | kKindUtc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

DateTimeKind DateTime::Kind() const {
    // Two patterns mean local time, plain and daylight-marked, and both land in the default case.
    switch (data_ >> 62) {
        case 0:
            return DateTimeKind::Unspecified;
        case 1:
            return DateTimeKind::Utc;
        default:
            return DateTimeKind::Local;
    }
}

int DateTime::Year() const { return SplitDate(Ticks()).year; }
int DateTime::Month() const { return SplitDate(Ticks()).month; }
int DateTime::Day() const { return SplitDate(Ticks()).day; }
int DateTime::DayOfYear() const { return SplitDate(Ticks()).dayOfYear; }
// Time parts need no calendar: ticks are divided by the unit and wrapped at the next larger one.
int DateTime::Hour() const { return static_cast<int>(Ticks() / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(Ticks() / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(Ticks() / kTicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(Ticks() / TimeSpan::TicksPerMillisecond % 1000); }
// Sunday is 0 in this numbering, so day 0 has to come out as 1.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((Ticks() / kTicksPerDay + 1) % 7);
}
DateTime DateTime::Date() const {
    std::int64_t ticks = Ticks();
    // Removes the time of day and carries the kind bits over unchanged.
    return DateTime(Raw{}, static_cast<std::uint64_t>(ticks - ticks % kTicksPerDay) | (data_ & ~kTicksMask));
}
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(Ticks() % kTicksPerDay); }

// Relabels the same clock reading without converting it. A daylight mark is dropped, because only
// the ticks are passed on.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.Ticks(), kind); }
bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    return LeapYear(year);
}
int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    const int* days = DaysToMonth(year);
    return days[month] - days[month - 1];
}

// [SECTION] Time zones and the binary form

TimeSpan TimeZoneInfo::GetLocalUtcOffset(DateTime time) {
    // The zone must be refreshed before any lookup, since localtime_r need not notice a changed TZ
    // by itself. Kinds other than UTC are read as local wall-clock time.
    RefreshZone();
    if (time.Kind() == DateTimeKind::Utc) return TimeSpan(OffsetFromUtc(time.Ticks()).offsetTicks);
    return TimeSpan(LocalOffsetTicks(time.Ticks(), time.IsAmbiguousDst()));
}

DateTime DateTime::ToUniversalTime() const {
    if (Kind() == DateTimeKind::Utc) return *this;
    RefreshZone();
    // An unspecified kind is treated as local here. In a repeated hour the daylight mark decides
    // which of the two instants is meant; without it the later, standard one is used.
    std::int64_t utc = Ticks() - LocalOffsetTicks(Ticks(), IsAmbiguousDst());
    return DateTime(Raw{}, static_cast<std::uint64_t>(std::clamp(utc, MinTicks, MaxTicks)) | kKindUtc);
}

// An unspecified kind is treated as UTC here, the opposite of ToUniversalTime, so calling both on
// such a value does not bring it back. A local value is returned as it is.
DateTime DateTime::ToLocalTime() const {
    if (Kind() == DateTimeKind::Local) return *this;
    RefreshZone();
    LocalFromUtc local = OffsetFromUtc(Ticks());
    return FromLocalTicks(Ticks() + local.offsetTicks, local.ambiguousDst);
}

// UTC and unspecified values are stored as they stand. A local value is stored as its UTC ticks,
// so it names the same instant when read back in another zone.
std::int64_t DateTime::ToBinary() const {
    if (Kind() != DateTimeKind::Local) return static_cast<std::int64_t>(data_);
    RefreshZone();
    // A UTC value below zero (local times near MinValue east of Greenwich)
    // wraps into the top of the 62-bit range; FromBinary unwraps it.
    std::int64_t stored = Ticks() - LocalOffsetTicks(Ticks(), IsAmbiguousDst());
    // Midnight of the first day at one hour east gives minus one hour of ticks, stored as 2^62
    // less an hour.
    if (stored < 0) stored += kTicksCeiling;
    // The plain local pattern is written even for a daylight-marked value, because FromBinary
    // works the mark out again from the UTC ticks.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kKindLocal);
}

DateTime DateTime::FromBinary(std::int64_t dateData) {
    const char* bad =
        "The binary data must result in a DateTime with ticks between DateTime.MinValue.Ticks and "
        "DateTime.MaxValue.Ticks.";
    auto bits = static_cast<std::uint64_t>(dateData);
    // Without the local bit the word is taken over directly. Masked ticks cannot be negative, so
    // only the upper limit needs a check.
    if ((bits & kKindLocal) == 0) {
        std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
        if (ticks > MaxTicks) throw ArgumentException(bad);
        return DateTime(Raw{}, bits);
    }
    RefreshZone();
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Values within a day of 2^62 are negative UTC ticks that were wrapped.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    std::int64_t offset;
    bool ambiguousDst = false;
    // The UTC instant can lie just outside the calendar though the local time was inside it. The
    // offset is then looked up at the nearest end.
    if (ticks < MinTicks) {
        offset = LocalOffsetTicks(MinTicks, false);
    } else if (ticks > MaxTicks) {
        offset = LocalOffsetTicks(MaxTicks, false);
    } else {
        LocalFromUtc local = OffsetFromUtc(ticks);
        offset = local.offsetTicks;
        ambiguousDst = local.ambiguousDst;
    }
    ticks += offset;
    // Small negative results wrap to the same time of day on the first day.
    if (ticks < 0) ticks += kTicksPerDay;
    // Checked only after the offset is added: close to MaxValue, west of Greenwich, the UTC ticks
    // pass the maximum while the local ones do not.
    if (ticks < MinTicks || ticks > MaxTicks) throw ArgumentException(bad);
    return FromLocalTicks(ticks, ambiguousDst);
}

// [SECTION] Arithmetic

DateTime DateTime::AddTicks(std::int64_t value) const {
    std::int64_t ticks = Ticks();
    // The limits are moved to the other side of the comparison so that ticks + value is never
    // computed when it could overflow. Local values are moved by the clock face, with no offset
    // lookup.
    if (value > MaxTicks - ticks || value < MinTicks - ticks) ThrowBadAdd();
    return DateTime(Raw{}, static_cast<std::uint64_t>(ticks + value) | (data_ & ~kTicksMask));
}

DateTime DateTime::Add(TimeSpan value) const { return AddTicks(value.Ticks()); }

DateTime DateTime::Subtract(TimeSpan value) const {
    // INT64_MIN cannot be negated in 64 bits, so it is refused before the sign is turned.
    if (value.Ticks() == INT64_MIN) ThrowBadAdd();
    return AddTicks(-value.Ticks());
}

DateTime DateTime::AddScaled(double value, std::int64_t millisecondsPerUnit) const {
    // Rounds to whole milliseconds, halves away from zero: 2.7 ms becomes 3.2 and is cut to 3,
    // -2.7 becomes -3, and 0.4 becomes 0.9 and adds nothing.
    double millis = value * static_cast<double>(millisecondsPerUnit) + (value >= 0 ? 0.5 : -0.5);
    // Written as a negated test so that NaN, which fails every comparison, is refused as well. The
    // cast to an integer below relies on this.
    if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis)))
        throw ArgumentOutOfRangeException("Value to add was out of range.");
    return AddTicks(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMilliseconds(double value) const { return AddScaled(value, 1); }
DateTime DateTime::AddSeconds(double value) const { return AddScaled(value, 1000); }
DateTime DateTime::AddMinutes(double value) const { return AddScaled(value, 60'000); }
DateTime DateTime::AddHours(double value) const { return AddScaled(value, 3'600'000); }
DateTime DateTime::AddDays(double value) const { return AddScaled(value, 86'400'000); }

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeException("Months value must be between +/-120000.");
    DateParts p = SplitDate(Ticks());
    int index = p.month - 1 + months;
    // Rounds down for negative indexes too. One month before January 2024 gives index -1 and (-1 -
    // 11) / 12 = -1, so the year is 2023 and the month below is -1 + 12 + 1 = 12.
    int year = p.year + (index >= 0 ? index / 12 : (index - 11) / 12);
    int month = index - (year - p.year) * 12 + 1;
    // Has to precede DaysInMonth, which would report a bad year with a different message.
    if (year < 1 || year > 9999) ThrowBadAdd();
    // The day is cut to the target month's length, so January 31 plus one month is the last day of
    // February. Adding the month back then does not return to the 31st.
    int day = std::min(p.day, DaysInMonth(year, month));
    std::int64_t ticks = DateToTicks(year, month, day) + Ticks() % kTicksPerDay;
    return DateTime(Raw{}, static_cast<std::uint64_t>(ticks) | (data_ & ~kTicksMask));
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) throw ArgumentOutOfRangeException("Years value must be between +/-10000.");
    // February 29 moved by one year lands on February 28 through the same cut.
    return AddMonths(years * 12);
}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    constexpr std::int64_t lo = -kSecondsTo1970, hi = DateTime::MaxTicks / kTicksPerSecond - kSecondsTo1970;
    // Checked before the multiplication below, which could overflow for larger values.
    if (seconds < lo || seconds > hi)
        throw ArgumentOutOfRangeException("Valid values are between " + std::to_string(lo) + " and " +
                                          std::to_string(hi) + ", inclusive.");
    return DateTime(seconds * kTicksPerSecond + UnixEpochTicks, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    constexpr std::int64_t lo = -kSecondsTo1970 * 1000,
                           hi = DateTime::MaxTicks / TimeSpan::TicksPerMillisecond - kSecondsTo1970 * 1000;
    if (milliseconds < lo || milliseconds > hi)
        throw ArgumentOutOfRangeException("Valid values are between " + std::to_string(lo) + " and " +
                                          std::to_string(hi) + ", inclusive.");
    return DateTime(milliseconds * TimeSpan::TicksPerMillisecond + UnixEpochTicks, DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
    // Ticks are never negative, so the division rounds down before 1970 as well: half a second
    // before the epoch gives -1, not 0. Unspecified values are converted as local time.
    return ToUniversalTime().Ticks() / kTicksPerSecond - kSecondsTo1970;
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    return ToUniversalTime().Ticks() / TimeSpan::TicksPerMillisecond - kSecondsTo1970 * 1000;
}

// [SECTION] Text

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const {
    DateTime value = *this;
    if (format.empty()) format = "G";
    // One character names a standard pattern; longer formats are read as custom ones. A single
    // custom letter therefore needs a percent sign before it.
    if (format.size() == 1) {
        std::string_view pattern = StandardPattern(format[0]);
        if (pattern.empty()) throw FormatException("Input string was not in a correct format.");
        // These patterns show UTC. For r, only a local value is converted; an unspecified one is
        // printed as it stands.
        if (format[0] == 'U' || ((format[0] == 'r' || format[0] == 'R') && Kind() == DateTimeKind::Local))
            value = ToUniversalTime();
        format = pattern;
    }
    DateParts date = SplitDate(value.Ticks());
    std::int64_t ticks = value.Ticks();
    int hour = static_cast<int>(ticks / TimeSpan::TicksPerHour % 24);
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size();) {
        char c = format[i];
        // Equal letters are taken as one run, and its length selects the width or the form of the
        // field.
        int n = RunLength(format, i);
        switch (c) {
            case 'y':
                // One or two letters give the year within its century: 2005 prints as "5" or "05".
                // Longer runs print the full year, padded to the run's length.
                if (n <= 2)
                    AppendInt(out, date.year % 100, n);
                else
                    AppendInt(out, date.year, n);
                break;
            case 'M':
                if (n <= 2)
                    AppendInt(out, date.month, n);
                else
                    out += std::string_view(kMonthNames[date.month - 1]).substr(0, n == 3 ? 3 : std::string::npos);
                break;
            case 'd':
                if (n <= 2)
                    AppendInt(out, date.day, n);
                else
                    out += std::string_view(kDayNames[static_cast<int>(value.DayOfWeek())])
                               .substr(0, n == 3 ? 3 : std::string::npos);
                break;
            case 'H':
                AppendInt(out, hour, std::min(n, 2));
                break;
            case 'h':
                // Midnight and noon both print as 12 on the twelve-hour clock.
                AppendInt(out, hour % 12 == 0 ? 12 : hour % 12, std::min(n, 2));
                break;
            case 'm':
                AppendInt(out, ticks / TimeSpan::TicksPerMinute % 60, std::min(n, 2));
                break;
            case 's':
                AppendInt(out, ticks / kTicksPerSecond % 60, std::min(n, 2));
                break;
            case 'f':
            case 'F': {
                if (n > 7) throw FormatException("Input string was not in a correct format.");
                std::int64_t frac = ticks % kTicksPerSecond;
                // Extra digits are cut, not rounded. A fraction of 12345 ticks under "fff" becomes
                // 1 and is padded to "001".
                for (int k = n; k < 7; ++k) frac /= 10;
                std::string digits;
                AppendInt(digits, frac, n);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // If nothing is left of the fraction, its decimal point goes too, so "ss.FFF"
                    // on a whole second prints only the seconds.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't':
                out += std::string_view(hour < 12 ? "AM" : "PM").substr(0, n == 1 ? 1 : 2);
                break;
            case 'g':
                out += "A.D.";
                break;
            case 'K':
                // UTC prints Z and local time its offset; an unspecified value prints nothing, so
                // the text read back has no zone either.
                if (value.Kind() == DateTimeKind::Utc)
                    out += 'Z';
                else if (value.Kind() == DateTimeKind::Local)
                    AppendOffset(out, TimeZoneInfo::GetLocalUtcOffset(value).Ticks(), 2, true);
                // Handles one letter at a time, since the length of the run has no meaning for
                // this field.
                n = 1;
                break;
            case 'z': {
                // Unlike K, an unspecified value prints the local offset here.
                std::int64_t offset =
                    value.Kind() == DateTimeKind::Utc ? 0 : TimeZoneInfo::GetLocalUtcOffset(value).Ticks();
                AppendOffset(out, offset, n == 1 ? 1 : 2, n >= 3);
                break;
            }
            case '\'':
            case '"':
                i = QuotedLiteral(format, i, &out);
                // The index has already moved past the literal, so the shared step at the end of
                // the loop must be skipped.
                continue;
            case '\\':
                if (i + 1 >= format.size()) throw FormatException("Input string was not in a correct format.");
                out += format[i + 1];
                i += 2;
                continue;
            case '%':
                // "%d" is the custom one-letter pattern "d".
                n = 1;
                break;
            default:
                out.append(static_cast<std::size_t>(n), c);
                break;
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, DateTimeStyles styles) {
    Cursor c(Trim(text, true, true));
    ParsedFields f;
    int first = 0, count = 0;
    // The number of leading digits and the separator after them pick the layout: four and a dash
    // mean year first, one or two and a slash mean month first with a four-digit year.
    if (!c.Digits(1, 4, first, &count)) return std::nullopt;
    if (count == 4 && c.Accept('-')) {
        f.year = first;
        if (!c.Digits(1, 2, f.month) || !c.Accept('-') || !c.Digits(1, 2, f.day)) return std::nullopt;
    } else if (count <= 2 && c.Accept('/')) {
        f.month = first;
        if (!c.Digits(1, 2, f.day) || !c.Accept('/') || !c.Digits(4, 4, f.year)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (c.Accept('T')) {
        // After T the time may be followed only by a zone. AM and PM are looked for in the form
        // separated by a space.
        if (!ParseTime(c, f)) return std::nullopt;
    } else if (c.Peek() == ' ') {
        while (c.Accept(' ')) {
        }
        if (!ParseTime(c, f)) return std::nullopt;
        while (c.Accept(' ')) {
        }
        if (c.Word("AM"))
            f.pm = 0;
        else if (c.Word("PM"))
            f.pm = 1;
    }
    // The whole text must be used up, so trailing words make the parse fail instead of being
    // ignored.
    if (!ParseZone(c, f) || !c.AtEnd()) return std::nullopt;
    return Resolve(f, styles);
}

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    auto result = TryParse(text, styles);
    if (!result) throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    return *result;
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    if (format.size() == 1) {
        std::string_view pattern = StandardPattern(format[0]);
        if (pattern.empty()) return std::nullopt;
        format = pattern;
    }
    Cursor c(Trim(text, HasStyle(styles, DateTimeStyles::AllowLeadingWhite),
                  HasStyle(styles, DateTimeStyles::AllowTrailingWhite)));
    ParsedFields f;
    // Walks the format run by run as ToString does, but each run consumes text. A later field of
    // the same kind overwrites the earlier one.
    for (std::size_t i = 0; i < format.size();) {
        char ch = format[i];
        int n = RunLength(format, i);
        bool ok = true;
        switch (ch) {
            case 'y':
                ok = n <= 2 ? c.Digits(2, 2, f.year) : c.Digits(n, n, f.year);
                // Two-digit years fall in 1930..2029.
                if (ok && n <= 2) f.year += f.year < 30 ? 2000 : 1900;
                break;
            case 'M':
                // Only numeric months are read: a run of three or more letters, a month name in
                // ToString, is refused.
                ok = c.Digits(n == 1 ? 1 : 2, 2, f.month) && n <= 2;
                break;
            case 'd':
                ok = c.Digits(n == 1 ? 1 : 2, 2, f.day) && n <= 2;
                break;
            case 'H':
            case 'h':
                // Both letters read the plain number. Only an AM or PM mark makes Resolve apply
                // twelve-hour rules.
                ok = c.Digits(n == 1 ? 1 : 2, 2, f.hour);
                break;
            case 'm':
                ok = c.Digits(n == 1 ? 1 : 2, 2, f.minute);
                break;
            case 's':
                ok = c.Digits(n == 1 ? 1 : 2, 2, f.second);
                break;
            case 'f':
                ok = n <= 7 && Fraction(c, n, n, f.fraction);
                break;
            case 'F':
                // Accepts from no digits up to n, whereas the lower-case letter demands exactly n.
                ok = n <= 7 && Fraction(c, 0, n, f.fraction);
                break;
            case 't':
                if (c.Word(n == 1 ? "A" : "AM"))
                    f.pm = 0;
                else if (c.Word(n == 1 ? "P" : "PM"))
                    f.pm = 1;
                else
                    ok = false;
                break;
            case 'Z':
                ok = c.Accept('Z');
                f.hasZone = f.zoneIsZ = true;
                f.offsetTicks = 0;
                n = 1;
                break;
            case 'K':
                ok = ParseZone(c, f);
                n = 1;
                break;
            case 'z':
                // Three or more letters make the minutes compulsory; shorter runs accept hours
                // alone.
                ok = c.Offset(f.offsetTicks, n >= 3);
                f.hasZone = true;
                break;
            case '\'':
            case '"': {
                std::string literal;
                std::size_t next = QuotedLiteral(format, i, &literal);
                if (!c.Word(literal)) return std::nullopt;
                i = next;
                continue;
            }
            case '\\':
                if (i + 1 >= format.size() || !c.Accept(format[i + 1])) return std::nullopt;
                i += 2;
                continue;
            case '%':
                // The percent sign belongs to the format only and consumes no text.
                n = 1;
                break;
            default:
                // Other characters must occur in the text as often as in the format, including
                // spaces and separators.
                for (int k = 0; k < n && ok; ++k) ok = c.Accept(ch);
                break;
        }
        if (!ok) return std::nullopt;
        i += static_cast<std::size_t>(n);
    }
    // Text left over after the format ends is an error, including trailing blanks that were not
    // trimmed above.
    if (!c.AtEnd()) return std::nullopt;
    return Resolve(f, styles);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    auto result = TryParseExact(text, format, styles);
    if (!result) throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    return *result;
}

}  // namespace engine
