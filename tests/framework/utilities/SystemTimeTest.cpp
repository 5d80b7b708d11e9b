/*
 * Checks wall clock seconds and the time since launch, where launch is the moment SystemTime is
 * first used. Clock::Advance moves the test clock by hand, so the expected spans are known in
 * advance.
 */
#include <gtest/gtest.h>

#include "framework/utilities/SystemTime.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "support/EngineTest.h"

namespace {

using engine::Clock;
using engine::TimeSpan;

class SystemTimeTest : public testsupport::EngineTest {};

TEST_F(SystemTimeTest, TimeIsLocalWallClockSeconds) {
    // A tick is 100 ns, so 1e-7 turns ticks into seconds.
    const double expected = static_cast<double>(engine::DateTime::Now().Ticks()) * 1e-7;
    EXPECT_DOUBLE_EQ(SystemTime::time(), expected);
}

TEST_F(SystemTimeTest, LaunchIsTheFirstUseAndTheClockMayJump) {
    Clock::Advance(TimeSpan::FromHours(5));  // before the first use: not counted
    EXPECT_DOUBLE_EQ(SystemTime::timeSinceLaunch(), 0.0);

    Clock::Advance(TimeSpan::FromSeconds(90));
    EXPECT_NEAR(SystemTime::timeSinceLaunch(), 90.0, 1e-6);

    // A device clock set back shows up as time going backwards.
    Clock::Advance(TimeSpan::FromMinutes(-30));
    // The result is 90 - 1800 = -1710: it is not clamped at zero, so callers can meet negative
    // values.
    EXPECT_NEAR(SystemTime::timeSinceLaunch(), 90.0 - 1800.0, 1e-6);
}

TEST_F(SystemTimeTest, TimeAlsoCountsAsFirstUse) {
    const double first = SystemTime::time();
    Clock::Advance(TimeSpan::FromSeconds(2));
    EXPECT_NEAR(SystemTime::timeSinceLaunch(), 2.0, 1e-6);
    EXPECT_NEAR(SystemTime::time() - first, 2.0, 1e-6);
}

TEST_F(SystemTimeTest, ResetStartsANewLaunch) {
    // Fixes a launch for the reset to forget; without this call the final zero would prove
    // nothing.
    SystemTime::timeSinceLaunch();
    Clock::Advance(TimeSpan::FromSeconds(10));
    engine::StaticState::ResetAll();
    testsupport::ResetWorld();
    EXPECT_DOUBLE_EQ(SystemTime::timeSinceLaunch(), 0.0);
}

}  // namespace
