/*
 * Feeds a countdown timer fixed steps by hand, without an engine, and checks the seconds it
 * raises, the time left and whether it still runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screens/GUITimer.h"

namespace {

TEST(GUITimerTest, CountdownRaisesTheWholeSecondsHeldBeforeEachStep) {
    struct Case {
        const char* what;
        float start;
        std::vector<float> steps;
        std::vector<int> raised;
        float left;
        bool active;
    };
    // A step raises the whole seconds held before it if it changes that number or ends the
    // countdown. From 3.0, the step to 2.5 raises 3, the step to 2.0 nothing, the step to 1.5
    // raises 2; the last one, from 0.5 to 0, raises 0. A jump raises one value only, however many
    // seconds it skips.
    const Case cases[] = {
        {"half-second steps from 3", 3.0f, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {3, 2, 1, 0}, 0.0f, false},
        {"a jump from 1.2 past 0 raises 1 and still ends", 1.2f, {5.0f}, {1}, 0.0f, false},
        {"steps inside one second stay quiet", 2.9f, {0.3f, 0.3f}, {}, 2.3f, true},
        {"a stopped timer stays where it is", 0.0f, {1.0f}, {}, 0.0f, false},
        {"a negative start never counts", -1.0f, {1.0f, 1.0f}, {}, -1.0f, false},
        {"past 0 nothing more is raised", 0.5f, {0.5f, 0.5f, 0.5f}, {0}, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUITimer timer(c.start);
        std::vector<int> raised;
        timer.OnTimerChanged += engine::Action<int>([&raised](int seconds) { raised.push_back(seconds); });
        for (float step : c.steps) timer.UpdateTimer(step);
        EXPECT_EQ(raised, c.raised);
        EXPECT_FLOAT_EQ(timer.TimerInSeconds(), c.left);
        EXPECT_EQ(timer.IsActive(), c.active);
    }
}

TEST(GUITimerTest, PausedWhileInactiveAndTimeLeftTruncates) {
    GUITimer timer(5.7f);
    EXPECT_TRUE(timer.IsActive());
    EXPECT_EQ(timer.TimeLeft(), 5);
    timer.SetIsActive(false);
    timer.UpdateTimer(3.0f);
    EXPECT_FLOAT_EQ(timer.TimerInSeconds(), 5.7f);
    timer.SetIsActive(true);
    timer.UpdateTimer(3.0f);
    EXPECT_EQ(timer.TimeLeft(), 2);

    // Once ended it stays inactive until its owner starts it again.
    timer.UpdateTimer(10.0f);
    EXPECT_FALSE(timer.IsActive());
    // Setting the time does not start the timer: the step after it leaves 2.0 untouched until
    // SetIsActive(true).
    timer.SetTimerInSeconds(2.0f);
    timer.UpdateTimer(1.0f);
    EXPECT_FLOAT_EQ(timer.TimerInSeconds(), 2.0f);
    timer.SetIsActive(true);
    timer.UpdateTimer(1.0f);
    EXPECT_FLOAT_EQ(timer.TimerInSeconds(), 1.0f);
}

}  // namespace
