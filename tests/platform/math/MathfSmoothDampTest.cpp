/*
 * Checks the damped spring Mathf::SmoothDamp for convergence, clamping at the target, degenerate
 * smoothing times, the speed cap and steps of no length. Spring feeds each result and the
 * by-reference velocity back into the next call, so velocity is the state that carries a motion
 * from step to step, and from one Spring call to the next. The last test needs a running engine,
 * because it relies on the frame's own delta.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "support/EngineTest.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Steps the spring for `seconds`; fails on overshoot or a non-finite value.
float Spring(float current, float target, float smoothTime, float seconds, float& velocity,
             float maxSpeed = Mathf::Infinity) {
    // Decided before the loop, because current moves; a target equal to the start is checked as a
    // falling one.
    const bool rising = target > current;
    for (float t = 0.0f; t < seconds; t += kDt) {
        current = Mathf::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, kDt);
        EXPECT_TRUE(std::isfinite(current) && std::isfinite(velocity));
        if (rising) {
            EXPECT_LE(current, target);
        } else {
            EXPECT_GE(current, target);
        }
    }
    return current;
}

TEST(MathfSmoothDampTest, SettlesOnTheTargetFromEitherSideWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime;
    };
    for (Case c : {Case{0, 10, 0.3f}, Case{10, 0, 0.3f}, Case{-5, 5, 1.0f}, Case{100, -100, 0.1f}}) {
        SCOPED_TRACE(c.from);
        float velocity = 0.0f;
        float halfway = Spring(c.from, c.to, c.smoothTime, c.smoothTime, velocity);
        // About smoothTime to get most of the way, and on its way there.
        EXPECT_GT(std::fabs(halfway - c.from), 0.5f * std::fabs(c.to - c.from));
        EXPECT_GT(velocity * (c.to - c.from), 0.0f);
        // Goes on from the halfway point with the velocity left there, for ten more smoothing
        // times: 3 s where smoothTime is 0.3. The tolerance scales with the distance, 0.01 for 0
        // to 10.
        float settled = Spring(halfway, c.to, c.smoothTime, 10.0f * c.smoothTime, velocity);
        EXPECT_NEAR(settled, c.to, 1e-3f * std::fabs(c.to - c.from));
    }
}

TEST(MathfSmoothDampTest, FastIncomingSpeedStopsOnTheTarget) {
    // Already racing towards the target: the step would carry it past.
    float velocity = 1000.0f;
    // One step at 1000 units per second covers about 16.7 while the target is 0.1 away, so the
    // result must be clamped exactly and the speed dropped.
    float out = Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.5f, Mathf::Infinity, kDt);
    EXPECT_EQ(out, 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathfSmoothDampTest, TinyOrNegativeSmoothTimeReachesTheTargetAtOnce) {
    // Dividing by 0 or by the smallest denormal gives infinity, and a negative time would turn the
    // spring around, so the time needs a lower bound.
    for (float smoothTime : {0.0f, 1e-9f, -1.0f, std::numeric_limits<float>::denorm_min()}) {
        SCOPED_TRACE(smoothTime);
        float velocity = 0.0f;
        float out = Mathf::SmoothDamp(0.0f, 1.0f, velocity, smoothTime, Mathf::Infinity, kDt);
        EXPECT_NEAR(out, 1.0f, 1e-4f);
        EXPECT_LE(out, 1.0f);
        EXPECT_TRUE(std::isfinite(velocity));
    }
}

TEST(MathfSmoothDampTest, MaxSpeedLimitsHowFarOneStepReaches) {
    float free = 0.0f, capped = 0.0f;
    float a = Spring(0.0f, 100.0f, 1.0f, 0.5f, free);
    float b = Spring(0.0f, 100.0f, 1.0f, 0.5f, capped, 2.0f);
    EXPECT_LT(b, a);
    EXPECT_LT(b, 2.0f * 1.0f);  // never more than maxSpeed * smoothTime behind the spring's pull
    float none = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 100.0f, none, 1.0f, 0.0f, kDt), 0.0f);
}

TEST(MathfSmoothDampTest, NoTimePassedChangesNothing) {
    // Paused time: at the target the known form divides zero by zero.
    for (float dt : {0.0f, -kDt}) {
        float velocity = 0.0f;
        EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, dt), 5.0f);
        EXPECT_EQ(velocity, 0.0f);
        // Away from the target and in motion, a zero or negative step must keep the speed as well
        // as the position.
        velocity = 3.0f;
        EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, dt), 1.0f);
        EXPECT_EQ(velocity, 3.0f);
    }
}

class MathfSmoothDampFrameTest : public testsupport::EngineTest {};

TEST_F(MathfSmoothDampFrameTest, DefaultStepIsTheFrameDelta) {
    engine->RunFrame();
    float v1 = 0.0f, v2 = 0.0f;
    float implicit = Mathf::SmoothDamp(0.0f, 1.0f, v1, 0.2f);
    float explicitStep = Mathf::SmoothDamp(0.0f, 1.0f, v2, 0.2f, Mathf::Infinity, Time::deltaTime());
    // A zero delta would let the comparisons below hold without proving anything.
    EXPECT_GT(implicit, 0.0f);
    EXPECT_EQ(implicit, explicitStep);
    EXPECT_EQ(v1, v2);
}

}  // namespace
