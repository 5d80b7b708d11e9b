/*
 * Pins down the rounding, clamping and tolerance rules of the float helpers, the angle conventions
 * of quaternions, the bounds of the random ranges and how layer names turn into masks. The random
 * tests share static state, so their fixture resets it before and after each one. They either seed
 * the generator and draw from it or replace its source with a lambda to force the two ends of its
 * output.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

using namespace engine;

namespace {

TEST(MathfTest, ApproximatelyUsesRelativeToleranceWithEpsilonFloor) {
    struct Case {
        float a, b;
        bool expected;
    };
    const float tiny = Mathf::Epsilon;
    // The tolerance grows with the operands: at 1e6 a gap of 0.5 passes and 2 fails, while near 1
    // the line falls between 5e-7 and 2e-6. Next to zero a floor of between 7 and 9 Epsilon takes
    // over.
    const Case cases[] = {
        {1.0f, 1.0f + 5e-7f, true}, {1.0f, 1.0f + 2e-6f, false}, {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.0f, false},
        {0.0f, tiny * 7, true},     {0.0f, tiny * 9, false},     {0.0f, 0.0f, true},        {-1.0f, 1.0f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(MathfTest, SignRoundingAndClamps) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2.
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 0.1f, 0.25f), 0.1f);
    EXPECT_NEAR(Mathf::Atan2(1.0f, 1.0f) * Mathf::Rad2Deg, 45.0f, 1e-4f);
}

TEST(QuaternionTest, ZRotationAndEulerRoundTrip) {
    Quaternion q = Quaternion::Euler(0, 0, 90);
    Vector3 v = q * Vector3(1, 0, 0);
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
    EXPECT_NEAR(q.eulerAngles().z, 90.0f, 1e-3f);
    // Angles come back in the 0 to 360 range, so -30 reads as 330.
    EXPECT_NEAR(Quaternion::Euler(0, 0, -30).eulerAngles().z, 330.0f, 1e-3f);
    Vector3 e = Quaternion::Euler(20, 40, 60).eulerAngles();
    EXPECT_NEAR(e.x, 20.0f, 1e-2f);
    EXPECT_NEAR(e.y, 40.0f, 1e-2f);
    EXPECT_NEAR(e.z, 60.0f, 1e-2f);
    EXPECT_TRUE(Quaternion::Inverse(q) * q == Quaternion::identity());
}

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { StaticState::ResetAll(); }
    void TearDown() override { StaticState::ResetAll(); }
};

TEST_F(RandomTest, RangesKeepTheirBoundsAndSeedsRepeat) {
    Random::InitState(42);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);  // exclusive maximum
        sawMin |= v == 3;
        sawMax |= v == 6;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);

    Random::InitState(7);
    int a = Random::Range(0, 1000000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST_F(RandomTest, InjectedSourceReachesBothEndsOfValue) {
    std::uint32_t next = 0;
    // The lambda reads next by reference, so assigning next changes what the following draws see.
    Random::SetSource([&] { return next; });
    EXPECT_EQ(Random::value(), 0.0f);
    next = 0xFFFFFFFFu;
    EXPECT_EQ(Random::value(), 1.0f);
    EXPECT_EQ(Random::Range(2.0f, 4.0f), 4.0f);
    EXPECT_EQ(Random::Range(-3, 3), 0);  // 0xFFFFFFFF % 6 == 3 -> -3 + 3
}

}  // namespace

#include "platform/core/LayerMask.h"

namespace {

TEST(LayerMaskTest, NamesMasksAndEveryLayerExcept) {
    StaticState::ResetAll();
    int fc = LayerMask::NameToLayer("FlyingCharacter");
    ASSERT_GE(fc, 0);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(fc), "FlyingCharacter");
    // An unknown name adds no bit; its index of -1 could not be shifted.
    EXPECT_EQ(LayerMask::GetMask({"FlyingCharacter", "NoSuchLayer"}), 1 << fc);
    std::int32_t others = LayerMask::AllExcept({"FlyingCharacter"});
    EXPECT_FALSE(LayerMask::Contains(others, fc));
    EXPECT_TRUE(LayerMask::Contains(others, 0));
    EXPECT_TRUE(LayerMask::Contains(others, 31));
}

}  // namespace
