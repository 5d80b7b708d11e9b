/*
 * Checks a signed 64-bit tick count used as a duration: its text, its components and totals,
 * conversion from fractional units, and its limits. The one-argument constructor takes ticks, the
 * three-argument one hours, minutes and seconds, and longer ones start with days.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/time/TimeSpan.h"

using namespace engine;

namespace {

TEST(TimeSpanTest, TextForm) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // The day part and the seven-digit fraction appear when they are not zero, and 49 hours carry
    // over into 2.01:00:00. MinValue prints one tick more than MaxValue, so its text cannot be
    // made by negating the value first.
    const Case cases[] = {
        {TimeSpan::Zero, "00:00:00"},
        {TimeSpan(1, 2, 3, 4, 0), "1.02:03:04"},
        {TimeSpan(0, 0, 0, 1, 500), "00:00:01.5000000"},
        {TimeSpan(1), "00:00:00.0000001"},
        {-TimeSpan(1, 2, 3, 4, 5), "-1.02:03:04.0050000"},
        {TimeSpan(49, 0, 0), "2.01:00:00"},
        {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
}

TEST(TimeSpanTest, ComponentsCarryTheSignAndTotalsAreFractional) {
    TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    // Each component of a negative span is negative or zero, so the parts still add up to the
    // whole.
    TimeSpan negative = -span;
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 1, 30, 0).TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 0, 30).TotalSeconds(), 30.0);
    EXPECT_DOUBLE_EQ(TimeSpan(36, 0, 0).TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(1).TotalMilliseconds(), 0.0001);
    EXPECT_EQ(negative.Duration(), span);
}

TEST(TimeSpanTest, FromDoubleRoundsToTheNearestMillisecond) {
    struct Case {
        TimeSpan span;
        std::int64_t ticks;
    };
    // Half a millisecond rounds away from zero: 1.0005 s is 1000.5 ms, which becomes 1001 ms or
    // 10'010'000 ticks, and the negative input mirrors it.
    const Case cases[] = {
        {TimeSpan::FromSeconds(0.7), 7'000'000},     {TimeSpan::FromSeconds(1.0004), 10'000'000},
        {TimeSpan::FromSeconds(1.0005), 10'010'000}, {TimeSpan::FromSeconds(-1.0005), -10'010'000},
        {TimeSpan::FromMinutes(1.5), 900'000'000},   {TimeSpan::FromDays(-2), -2 * TimeSpan::TicksPerDay},
        {TimeSpan::FromMilliseconds(0.4), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.span.Ticks(), c.ticks);
    EXPECT_THROW(TimeSpan::FromDays(NAN), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowException);
    EXPECT_THROW(TimeSpan::FromSeconds(INFINITY), OverflowException);
}

TEST(TimeSpanTest, OverflowIsReportedNotWrapped) {
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), OverflowException);
    // The positive counterpart would be 2^63 ticks, one more than the type can hold.
    EXPECT_THROW(-TimeSpan::MinValue, OverflowException);
    // Each argument fits an int, but 2'000'000'000 days come to about 1.7e21 ticks, past the
    // 64-bit limit of about 9.2e18.
    EXPECT_THROW(TimeSpan(2'000'000'000, 0, 0, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(TimeSpan(2'000'000'000, 2'000'000'000, 0), ArgumentOutOfRangeException);
    EXPECT_LT(TimeSpan(-1), TimeSpan::Zero);
}

}  // namespace
