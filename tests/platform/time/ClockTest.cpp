#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ClockTest : public testsupport::EngineTest {
protected:
    // The fixture's fixed test date.
    const DateTime start{2026, 1, 15, 12, 0, 0, DateTimeKind::Utc};
};

TEST_F(ClockTest, StandsStillOverFramesUnlessItFollowsThem) {
    engine->RunFrames(600);
    EXPECT_EQ(DateTime::UtcNow(), start);
    EXPECT_FALSE(Clock::followsFrames());

    SetClockFollowsFrames();
    engine->RunFrames(60);
    EXPECT_EQ(DateTime::UtcNow().Ticks() - start.Ticks(), TimeSpan::TicksPerSecond);  // no rounding drift

    // Unscaled time: a paused game still sees the wall clock move.
    Time::SetTimeScale(0.0f);
    engine->RunFrames(30);
    EXPECT_EQ(DateTime::UtcNow().Ticks() - start.Ticks(), TimeSpan::TicksPerSecond * 3 / 2);

    SetClockFollowsFrames(false);
    engine->RunFrames(60);
    EXPECT_EQ(DateTime::UtcNow().Ticks() - start.Ticks(), TimeSpan::TicksPerSecond * 3 / 2);  // stays there
}

TEST_F(ClockTest, FastHeadlessFramesPassWholeDays) {
    SetClockFollowsFrames();
    engine->SetFixedStep(3600.0);  // an hour a frame
    engine->RunFrames(12);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 1, 16, 0, 0, 0, DateTimeKind::Utc));
    // Setting the date restarts the clock from there; it keeps following.
    Clock::SetFixed(DateTime(2026, 3, 1, 8, 0, 0, DateTimeKind::Utc));
    engine->RunFrames(2);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 3, 1, 10, 0, 0, DateTimeKind::Utc));
    Clock::Advance(TimeSpan::FromMinutes(30));
    engine->RunFrame();
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 3, 1, 11, 30, 0, DateTimeKind::Utc));
}

TEST_F(ClockTest, SwitchedOnItLeavesTheSystemClock) {
    Clock::SetSource(nullptr);  // the system clock
    SetClockFollowsFrames();
    const std::int64_t frozen = Clock::UtcNowTicks();
    engine->RunFrames(6);
    EXPECT_EQ(Clock::UtcNowTicks() - frozen, TimeSpan::TicksPerSecond / 10);
}

}  // namespace
