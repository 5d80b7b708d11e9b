/*
 * Checks a date value of 100 ns ticks plus a kind (Utc, Local or Unspecified) through its binary
 * form, zone conversions, arithmetic, Unix times, text output and parsing, and finally the clock
 * behind the current time. Expected local values depend on the process-wide TZ variable, so each
 * test starts in US Eastern rules, may switch zone part way through, and has the old setting put
 * back afterwards. Static state is reset before and after each test too, so a clock fixed by one
 * test does not reach the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"

using namespace engine;

namespace {

// A POSIX zone rule: daylight time starts on the second Sunday of March and ends on the first
// Sunday of November, both at the default 02:00 local. In 2024 that is March 10 and November 3,
// the dates used below.
constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";  // UTC-5, daylight UTC-4
// POSIX counts offsets positive to the west, so the "-3" here means three hours ahead of UTC. The
// angle brackets allow a sign and digits in the zone name.
constexpr const char* kPlusThree = "<+03>-3";               // UTC+3 all year
constexpr std::int64_t kHour = TimeSpan::TicksPerHour;
constexpr std::int64_t kDay = TimeSpan::TicksPerDay;

// Runs each test in a known time zone and restores the process's own after.
class DateTimeTest : public ::testing::Test {
protected:
    // The variable is copied into a string because a later setenv may invalidate the pointer from
    // getenv. The optional keeps "not set" apart from "set to an empty value", so that TearDown
    // can restore either.
    void SetUp() override {
        StaticState::ResetAll();
        const char* tz = std::getenv("TZ");
        saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        UseZone(kEastern);
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library reread TZ after either branch; changing the environment alone need
        // not change the zone it has already loaded.
        tzset();
        StaticState::ResetAll();
    }
    // Replaces any current TZ value, then has the C library load it. Tests may call this
    // repeatedly, and conversions after the call use the new zone.
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(DateTimeTest, BinaryFormOfEachKind) {
    // Ticks count 100 ns steps from 0001-01-01, so this is the plain reading with no kind
    // attached.
    const std::int64_t t = 638397614450000000;  // 2024-01-02 03:04:05
    struct Case {
        const char* zone;
        DateTime value;
        std::int64_t binary;
    };
    // Unspecified is stored as bare ticks, and Utc as the ticks plus 2^62 (bit 62). For the Local
    // minimum at UTC+3, the UTC ticks are minus three hours; 2^62 is added to make them
    // non-negative before bit 63 is set, which gives -2^62 - 108000000000 as a signed number.
    const Case cases[] = {
        {kEastern, DateTime(2024, 1, 2, 3, 4, 5), t},
        {kEastern, DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc), 5250083632877387904},
        // Local stores the UTC ticks (local + 5 h in winter, + 4 h in summer) with bit 63.
        {kEastern, DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Local), -8584974242404775808},
        {kEastern, DateTime(2024, 7, 1, 12, 0, 0, DateTimeKind::Local), -8584817572854775808},
        {"UTC0", DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Local),
         static_cast<std::int64_t>(static_cast<std::uint64_t>(t) | 0x8000000000000000ull)},
        // East of Greenwich the local minimum is before UTC's: the ticks wrap below 2^62.
        {kPlusThree, DateTime(0, DateTimeKind::Local), -4611686126427387904},
        {kEastern, DateTime::MinValue, 0},
    };
    for (const auto& c : cases) {
        // Both directions of the Local form use the current zone, so it has to be set before
        // writing and stay the same for the reading.
        UseZone(c.zone);
        EXPECT_EQ(c.value.ToBinary(), c.binary) << c.zone << " " << c.value.ToString("o");
        DateTime back = DateTime::FromBinary(c.binary);
        EXPECT_EQ(back.Ticks(), c.value.Ticks()) << c.binary;
        EXPECT_EQ(back.Kind(), c.value.Kind()) << c.binary;
    }
}

// The Local form holds an instant, not a wall-clock reading: 03:04:05 in Eastern winter time is
// stored as 08:04:05 UTC, and a reader in another zone gets its own local time for it.
TEST_F(DateTimeTest, LocalBinaryFormReadsAsTheSameInstantInTheCurrentZone) {
    DateTime local(2024, 1, 2, 3, 4, 5, DateTimeKind::Local);
    std::int64_t stored = local.ToBinary();
    DateTime utc = local.ToUniversalTime();
    // Bit 63 is the sign bit, so a stored Local value is negative as a number and starts with a
    // minus sign as text.
    EXPECT_LT(stored, 0);
    EXPECT_EQ(std::to_string(stored)[0], '-');
    UseZone(kPlusThree);  // the device moved east: 08:04:05 UTC is 11:04:05 here
    DateTime back = DateTime::FromBinary(stored);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.ToString("yyyy-MM-dd HH:mm:ss"), "2024-01-02 11:04:05");
    EXPECT_EQ(back.ToUniversalTime(), utc);
}

TEST_F(DateTimeTest, LocalBinaryWindowBelowTwoToThe62) {
    UseZone(kPlusThree);
    const std::int64_t bit63 = static_cast<std::int64_t>(0x8000000000000000ull);
    const std::int64_t ceiling = std::int64_t{1} << 62;
    // Just inside the window: negative UTC ticks, +3 h, wrapped by a day.
    DateTime inside = DateTime::FromBinary((ceiling - kDay + 1) | bit63);
    EXPECT_EQ(inside.Kind(), DateTimeKind::Local);
    // The stored UTC ticks are 1 tick - 24 h. Adding the offset gives 1 tick - 21 h, still
    // negative, and the added day makes it 3 h + 1 tick.
    EXPECT_EQ(inside.Ticks(), 3 * kHour + 1);
    // One tick more negative than a day is not unwrapped: far past MaxValue.
    EXPECT_THROW(DateTime::FromBinary((ceiling - kDay) | bit63), ArgumentException);
    // Past MaxValue in UTC but within the range once the offset is applied.
    UseZone(kEastern);
    // In Eastern winter time the stored UTC ticks are MaxTicks + 5 h. The range check therefore
    // has to come after the offset is taken off again.
    DateTime max(DateTime::MaxTicks, DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(max.ToBinary()).Ticks(), DateTime::MaxTicks);
}

TEST_F(DateTimeTest, BadBinaryDataThrows) {
    // Neither kind bit is set here, so this reads as Unspecified with a tick count one past the
    // range.
    EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), ArgumentException);
    // Bit 62 is set and bit 63 is clear, so this reads as Utc with 2^62 - 1 ticks, which is above
    // MaxTicks.
    EXPECT_THROW(DateTime::FromBinary(static_cast<std::int64_t>(0x7FFFFFFFFFFFFFFFull)), ArgumentException);
}

TEST_F(DateTimeTest, LocalAndUtcConversionsAroundDaylightChanges) {
    struct Case {
        DateTime utc;
        const char* local;
    };
    // The March pair lies one second apart around the change: 06:59:59 UTC is 01:59:59 at -5 h,
    // and 07:00:00 UTC is already 03:00:00 at -4 h. No UTC time maps into the local hour from
    // 02:00 to 03:00.
    const Case cases[] = {
        {DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc), "2024-01-15 07:00:00"},
        {DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc), "2024-07-15 08:00:00"},
        {DateTime(2024, 3, 10, 6, 59, 59, DateTimeKind::Utc), "2024-03-10 01:59:59"},
        {DateTime(2024, 3, 10, 7, 0, 0, DateTimeKind::Utc), "2024-03-10 03:00:00"},
        // 01:30 happens twice on 2024-11-03: first in daylight time, then in standard time.
        {DateTime(2024, 11, 3, 5, 30, 0, DateTimeKind::Utc), "2024-11-03 01:30:00"},
        {DateTime(2024, 11, 3, 6, 30, 0, DateTimeKind::Utc), "2024-11-03 01:30:00"},
    };
    for (const auto& c : cases) {
        // The two 01:30 cases give equal local ticks and kind but must convert back to different
        // instants, so a converted value has to carry which pass of the hour it came from.
        DateTime local = c.utc.ToLocalTime();
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        EXPECT_EQ(local.ToString("yyyy-MM-dd HH:mm:ss"), c.local);
        // Each instance of the repeated hour converts back to its own instant.
        EXPECT_EQ(local.ToUniversalTime().Ticks(), c.utc.Ticks()) << c.local;
        // The binary form keeps that distinction as well, since it stores UTC ticks: 05:30 and
        // 06:30 stay different numbers.
        EXPECT_EQ(DateTime::FromBinary(local.ToBinary()).ToUniversalTime().Ticks(), c.utc.Ticks()) << c.local;
    }
    // Wall-clock times typed in: a repeated or skipped hour takes the standard offset.
    EXPECT_EQ(DateTime(2024, 11, 3, 1, 30, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2024, 11, 3, 6, 30, 0, DateTimeKind::Utc));
    // 02:30 does not exist on this day. With the standard offset it becomes 02:30 + 5 h = 07:30
    // UTC, which shows as 03:30 on a local clock.
    EXPECT_EQ(DateTime(2024, 3, 10, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2024, 3, 10, 7, 30, 0, DateTimeKind::Utc));
    // The argument is in UTC, where midnight on July 1 is 20:00 on June 30 in Eastern time;
    // daylight time applies, hence -4 h.
    EXPECT_EQ(TimeZoneInfo::GetLocalUtcOffset(DateTime(2024, 7, 1, 0, 0, 0, DateTimeKind::Utc)), TimeSpan(-4, 0, 0));
}

// An Unspecified value is read as whichever kind the conversion starts from, so calling both does
// not cancel out: noon becomes 17:00 going to UTC and 07:00 going to local. Equality compares
// ticks, so the expected values need no kind.
TEST_F(DateTimeTest, UnspecifiedCountsAsLocalToUtcAndAsUtcToLocal) {
    DateTime plain(2024, 1, 15, 12, 0, 0);
    EXPECT_EQ(plain.ToUniversalTime(), DateTime(2024, 1, 15, 17, 0, 0));
    EXPECT_EQ(plain.ToLocalTime(), DateTime(2024, 1, 15, 7, 0, 0));
    // Results past the range clamp rather than fail.
    EXPECT_EQ(DateTime::MinValue.ToLocalTime().Ticks(), 0);
    // The conversion would add 5 h to the last tick of year 9999; the result stays at the upper
    // limit.
    EXPECT_EQ(DateTime::MaxValue.ToUniversalTime().Ticks(), DateTime::MaxTicks);
}

TEST_F(DateTimeTest, CalendarParts) {
    DateTime d(2024, 2, 29, 13, 14, 15, 678, DateTimeKind::Utc);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 14);
    EXPECT_EQ(d.Second(), 15);
    EXPECT_EQ(d.Millisecond(), 678);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Thursday);
    // February 29 is day 31 + 29 = 60.
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(d.Date(), DateTime(2024, 2, 29));
    // Checked separately because the equality above compares ticks and would pass with a different
    // kind.
    EXPECT_EQ(d.Date().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 13, 14, 15, 678));
    EXPECT_EQ(DateTime::MinValue.DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime::MaxValue.ToString("yyyy-MM-dd HH:mm:ss.fffffff"), "9999-12-31 23:59:59.9999999");
    // Century years are leap years when divisible by 400, so 1900 is not one and 2000 is.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(-1, DateTimeKind::Utc), ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, ArithmeticKeepsKindAndRoundsToMilliseconds) {
    DateTime d(2024, 1, 31, 0, 0, 0, DateTimeKind::Utc);
    // A day that the target month lacks is pulled back to its last day: January 31 gives February
    // 29 in 2024. Thirteen months back reaches December 2022, which has a 31st. The same rule
    // turns a leap day into February 28 a year later.
    EXPECT_EQ(d.AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(d.AddMonths(-13), DateTime(2022, 12, 31));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(d.AddDays(-2).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(d.AddDays(1.5), DateTime(2024, 2, 1, 12, 0, 0));
    // Fractional amounts are rounded to whole milliseconds, with halves going away from zero: 0.4
    // ms adds nothing, 0.5 ms adds 1 ms, and -0.5 ms takes 1 ms away.
    EXPECT_EQ(d.AddSeconds(0.0004).Ticks(), d.Ticks());
    EXPECT_EQ(d.AddSeconds(0.0005).Ticks(), d.Ticks() + TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(d.AddHours(-0.0005 / 3600).Ticks(), d.Ticks() - TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((d + TimeSpan(1, 0, 0)) - d, TimeSpan(1, 0, 0));
    // Subtraction works on raw ticks. The kinds differ here, yet no zone offset enters the 12 h
    // result.
    EXPECT_EQ(d - DateTime(2024, 1, 30, 12, 0, 0, DateTimeKind::Local), TimeSpan(12, 0, 0));
    EXPECT_TRUE(DateTime(2024, 1, 1, DateTimeKind::Utc) == DateTime(2024, 1, 1, DateTimeKind::Local));
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 2));
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue - TimeSpan(1), ArgumentOutOfRangeException);
    // The amount is far beyond any tick count and is reported as out of range, as is the year
    // 10024 in the next check.
    EXPECT_THROW(d.AddDays(1e300), ArgumentOutOfRangeException);
    EXPECT_THROW(d.AddYears(8000), ArgumentOutOfRangeException);
}

TEST_F(DateTimeTest, UnixSeconds) {
    DateTime utc(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToUnixTimeSeconds(), 1704164645);
    EXPECT_EQ(utc.ToUnixTimeMilliseconds(), 1704164645000);
    // A Local value is converted to UTC before counting, so 22:04:05 Eastern and 03:04:05 UTC give
    // the same number.
    EXPECT_EQ(utc.ToLocalTime().ToUnixTimeSeconds(), 1704164645);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1704164645), utc);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0), DateTime::UnixEpoch);
    EXPECT_EQ(DateTime::UnixEpoch.Kind(), DateTimeKind::Utc);
    // One millisecond before the epoch is -0.001 s; cutting off the fraction would give 0 instead
    // of -1.
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1).ToUnixTimeSeconds(), -1);  // rounds down
}

TEST_F(DateTimeTest, TextForms) {
    DateTime utc(2024, 1, 2, 3, 4, 5, 60, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    struct Case {
        DateTime value;
        const char* format;
        const char* text;
    };
    // "o" ends in Z for Utc and in the offset for Local. "FFF" drops trailing zeros, so 60 ms
    // shows as .06, and with no fraction the dot goes too. Quoted text and a character after a
    // backslash are copied literally, so "\\h" prints an h and not the hour.
    const Case cases[] = {
        {local.ToUniversalTime(), "yyyy-MM-ddTHH:mm:ssZ", "2024-01-02T03:04:05Z"},
        {utc, "yyyy-MM-ddTHH:mm:ss.fffZ", "2024-01-02T03:04:05.060Z"},
        {utc, "o", "2024-01-02T03:04:05.0600000Z"},
        {local, "o", "2024-01-01T22:04:05.0600000-05:00"},
        {utc, "G", "01/02/2024 03:04:05"},
        {utc, "d", "01/02/2024"},
        {utc, "s", "2024-01-02T03:04:05"},
        {utc, "dddd, d MMM yy h:mm tt", "Tuesday, 2 Jan 24 3:04 AM"},
        {utc, "HH:mm:ss.FFF", "03:04:05.06"},
        {DateTime(2024, 1, 2), "HH:mm:ss.FFF", "00:00:00"},
        {utc, "'at' HH\\h", "at 03h"},
        {local, "zzz", "-05:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.text) << c.format;
    EXPECT_EQ(utc.ToString(), "01/02/2024 03:04:05");
    // A single letter selects a standard format, and one that is not known throws.
    EXPECT_THROW((void)utc.ToString("Q"), FormatException);
}

TEST_F(DateTimeTest, ParseOfZonedTextGivesLocalTimeOfThatInstant) {
    DateTime parsed = DateTime::Parse("2024-01-02T03:04:05Z");
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
    EXPECT_EQ(parsed.ToString("yyyy-MM-dd HH:mm:ss"), "2024-01-01 22:04:05");
    EXPECT_EQ(parsed.ToUniversalTime(), DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc));
    // Written and read back: same instant to the second.
    DateTime now(2024, 6, 30, 23, 59, 58, 999, DateTimeKind::Local);
    // The pattern writes no fraction, so the 999 ms are cut off rather than rounded up into the
    // next second, and the comparison takes them off too.
    DateTime back = DateTime::Parse(now.ToUniversalTime().ToString("yyyy-MM-ddTHH:mm:ssZ"));
    EXPECT_EQ(back.Ticks(), now.Ticks() - 999 * TimeSpan::TicksPerMillisecond);

    struct Case {
        const char* text;
        DateTimeStyles styles;
        DateTimeKind kind;
        const char* utc;  // the instant, or the plain reading for Unspecified
    };
    // A zone in the text fixes an instant, and the styles choose how it is returned:
    // 03:04:05+02:00 adjusted to universal gives 01:04:05 Utc. Text without a zone stays
    // Unspecified unless a style supplies one. Spaces around the text are accepted.
    const Case cases[] = {
        {" 2024-01-02 03:04 ", DateTimeStyles::None, DateTimeKind::Unspecified, "2024-01-02 03:04:00.0000000"},
        {"2024-01-02T03:04:05.1234567+02:00", DateTimeStyles::AdjustToUniversal, DateTimeKind::Utc,
         "2024-01-02 01:04:05.1234567"},
        {"2024-01-02T03:04:05Z", DateTimeStyles::RoundtripKind, DateTimeKind::Utc, "2024-01-02 03:04:05.0000000"},
        {"2024-01-02T03:04:05", DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal, DateTimeKind::Utc,
         "2024-01-02 03:04:05.0000000"},
        {"01/02/2024 03:04:05 PM", DateTimeStyles::None, DateTimeKind::Unspecified, "2024-01-02 15:04:05.0000000"},
        {"2024-1-2", DateTimeStyles::None, DateTimeKind::Unspecified, "2024-01-02 00:00:00.0000000"},
    };
    for (const auto& c : cases) {
        auto r = DateTime::TryParse(c.text, c.styles);
        // Stops the test on failure, since the following checks dereference the result.
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->Kind(), c.kind) << c.text;
        EXPECT_EQ(r->ToString("yyyy-MM-dd HH:mm:ss.fffffff"), c.utc) << c.text;
    }
}

TEST_F(DateTimeTest, ParseExactAndFailures) {
    DateTime server =
        DateTime::ParseExact("2024-01-02T03:04:05.678Z", "yyyy-MM-ddTHH:mm:ss.fffZ", DateTimeStyles::AdjustToUniversal);
    EXPECT_EQ(server, DateTime(2024, 1, 2, 3, 4, 5, 678, DateTimeKind::Utc));
    EXPECT_EQ(server.Kind(), DateTimeKind::Utc);
    // Without the adjusting style the same text gives a Local value, so callers that want UTC have
    // to ask for it.
    EXPECT_EQ(DateTime::ParseExact("2024-01-02T03:04:05.678Z", "yyyy-MM-ddTHH:mm:ss.fffZ").Kind(), DateTimeKind::Local);
    // The two-digit year 24 is taken as 2024, and 7 with PM becomes 19.
    EXPECT_EQ(DateTime::ParseExact("02.01.24 7:05 PM", "dd.MM.yy h:mm tt"), DateTime(2024, 1, 2, 19, 5, 0));

    // The last entry is well formed, but an hour ahead of UTC puts its instant one hour before the
    // smallest date.
    const char* badGeneral[] = {"",
                                "2024-13-01",
                                "2024-02-30",
                                "2024-01-02T25:00",
                                "2024-01-02X",
                                "yesterday",
                                "2024-01-02T03:04:05+15:00",
                                "0001-01-01T00:00:00+01:00"};
    for (const char* text : badGeneral) EXPECT_FALSE(DateTime::TryParse(text)) << text;
    EXPECT_THROW(DateTime::Parse("not a date"), FormatException);
    struct Exact {
        const char* text;
        const char* format;
    };
    // Exact parsing is strict about width and leftovers: "fff" needs three digits, the Z must be
    // present, a trailing space is refused and "yyyy" needs four digits.
    const Exact badExact[] = {{"2024-01-02T03:04:05.67Z", "yyyy-MM-ddTHH:mm:ss.fffZ"},
                              {"2024-01-02T03:04:05.678", "yyyy-MM-ddTHH:mm:ss.fffZ"},
                              {"2024-01-02 ", "yyyy-MM-dd"},
                              {"24-01-02", "yyyy-MM-dd"}};
    for (const auto& c : badExact) EXPECT_FALSE(DateTime::TryParseExact(c.text, c.format)) << c.text;
}

TEST_F(DateTimeTest, ClockCanBeFixedAdvancedAndReset) {
    Clock::SetFixed(DateTime(2024, 5, 6, 23, 30, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 5, 6, 23, 30, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // May has daylight time, so 23:30 UTC is 19:30 local and still May 6.
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 5, 6, 19, 30, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 5, 6));
    // Now 04:30 UTC on May 7, which is 00:30 local. Today follows the local date, so it changes
    // here rather than at UTC midnight.
    Clock::Advance(TimeSpan::FromHours(5));
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 5, 7));
    // Drops the fixed time and returns to the system clock. The two readings below are taken at
    // different moments, so they are compared with a 60 s allowance.
    StaticState::ResetAll();
    std::int64_t system = Clock::SystemUtcTicks();
    EXPECT_LE(std::llabs(DateTime::UtcNow().Ticks() - system), 60 * TimeSpan::TicksPerSecond);
}

}  // namespace
