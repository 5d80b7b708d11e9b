/*
 * Checks five text forms of a time span against one table, so each span is tried in every form.
 * The forms differ in how they treat days, hours and negative values.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/utilities/TimeSpanExtension.h"

namespace {

using engine::TimeSpan;

struct SpanCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    TimeSpan span;
    const char* hhmmss;
    const char* hhmm;
    const char* mmss;
    // Hours are folded into minutes: 2 h 3 min gives 2 * 60 + 3 = 123, and 23:59 gives 1439.
    const char* timer;
    // Days are folded into hours, which are not padded: 1 day 2 h gives 26, and 100 days 23 h give
    // 100 * 24 + 23 = 2423.
    const char* shortTime;
};

class TimeSpanTextTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(TimeSpanTextTest, EveryForm) {
    const SpanCase& c = GetParam();
    EXPECT_EQ(TimeSpanExtension::ToHHMMSS(c.span), c.hhmmss);
    EXPECT_EQ(TimeSpanExtension::ToHHMM(c.span), c.hhmm);
    EXPECT_EQ(TimeSpanExtension::ToMMSS(c.span), c.mmss);
    EXPECT_EQ(TimeSpanExtension::ToTimerString(c.span), c.timer);
    EXPECT_EQ(TimeSpanExtension::ToShortTimeString(c.span), c.shortTime);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSpanTextTest,
    ::testing::Values(
        // Whole days are dropped everywhere but in the short time.
        SpanCase{"DaysHoursMinutesSeconds", TimeSpan(1, 2, 3, 4), "02:03:04", "02:03", "03:04", "123:04", "26:03:04"},
        SpanCase{"HourMinutesSeconds", TimeSpan(1, 2, 3), "01:02:03", "01:02", "02:03", "62:03", "1:02:03"},
        SpanCase{"ExactlyOneDay", TimeSpan(1, 0, 0, 0), "00:00:00", "00:00", "00:00", "00:00", "24:00:00"},
        SpanCase{"Zero", TimeSpan::Zero, "00:00:00", "00:00", "00:00", "00:00", "0:00:00"},
        // Positive but under a second: the clock forms print it, as zeros.
        SpanCase{"HalfASecond", TimeSpan::FromMilliseconds(500), "00:00:00", "00:00", "00:00", "00:00", "0:00:00"},
        SpanCase{"Seconds", TimeSpan(0, 0, 59), "00:00:59", "00:00", "00:59", "00:59", "0:00:59"},
        SpanCase{"ManyDays", TimeSpan(100, 23, 59, 59), "23:59:59", "23:59", "59:59", "1439:59", "2423:59:59"},
        // Only the timer and short forms show negative spans, field by field.
        SpanCase{"Negative", TimeSpan(-1, -2, -3), "00:00:00", "00:00", "00:00", "-62:-03", "-1:-02:-03"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
