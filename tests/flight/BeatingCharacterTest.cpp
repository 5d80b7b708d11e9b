/*
 * Checks how a swing of the bear turns into a kick: the height gives an angle, the angle decides
 * whether the swing is ideal, and an ideal swing slows time for a while. A test calls Beat with a
 * height first and then CalculateBeatVelocity with a position, which reports hit or miss; a hit
 * raises one of the two events the fixture counts. The slowdown advances with engine frames, so a
 * test steps them with RunFor before it reads the time scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flight/BeatingCharacter.h"
#include "flight/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "progression/TutorialManager.h"
#include "support/EngineTest.h"

namespace {

// Hittable from 0 to 300: the angle is 10 + 70 * y / 300, ideal from 42.86 to 50.
class BeatingCharacterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        shell = engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        bear = engine::GameObject::Create("Bear")->AddComponent<BeatingCharacter>();
        bear->beatAnimationSettings = {{{0.0f, 100.0f, 200.0f, 300.0f}}};
        bear->InitCharacter();
        BeatingCharacter::OnIdealKick() += [this] { ++idealKicks; };
        BeatingCharacter::OnNotIdealKick() += [this] { ++normalKicks; };
    }

    // Frames of the fixed 1/60 s step until the given real time has passed.
    void RunFor(float seconds) { engine->RunFrames(static_cast<int>(std::ceil(seconds * 60.0f))); }

    GameManager* shell = nullptr;
    BeatingCharacter* bear = nullptr;
    int idealKicks = 0;
    int normalKicks = 0;
};

TEST_F(BeatingCharacterTest, HeightToAngle) {
    struct Case {
        float y;
        float angle;
    };
    // The angle is linear in the height, so 150 gives 10 + 70 * 150 / 300 = 45. Just outside
    // either end the answer is -1, which no hittable height can give.
    const Case cases[] = {{-0.01f, -1.0f}, {0.0f, 10.0f}, {150.0f, 45.0f}, {300.0f, 80.0f}, {300.01f, -1.0f}};
    for (const Case& c : cases) EXPECT_NEAR(bear->BeatingAngleForYPosition(c.y), c.angle, 1e-3f) << c.y;
}

TEST_F(BeatingCharacterTest, IdealWindowIncludesBothEnds) {
    struct Case {
        float y;
        bool ideal;
    };
    // 40 degrees at 300 * 30 / 70, 45 at 150; 39.99 just below.
    const float at40 = 300.0f * 30.0f / 70.0f;
    // In degrees the window is 40 to 45: at40 is 128.57, which maps to 10 + 30 = 40, while 150.1
    // gives 45.02 and falls out.
    const Case cases[] = {{at40, true},    {150.0f, true},  {300.0f * 29.99f / 70.0f, false},
                          {150.1f, false}, {-10.0f, false}, {400.0f, false}};
    for (const Case& c : cases) EXPECT_EQ(bear->IsIdealKickWithYPosition(c.y), c.ideal) << c.y;
}

TEST_F(BeatingCharacterTest, HitTutorialDecidesTheIdealSwingWhateverTheHeight) {
    auto* tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    // While the first flag is on, the second alone gives the answer: -50 is out of reach yet
    // ideal, 150 is 45 degrees yet not.
    tutorials->isHitTutorialActive = true;
    tutorials->isAmazingHitTutorialActive = true;
    EXPECT_TRUE(bear->IsIdealKickWithYPosition(-50.0f));
    tutorials->isAmazingHitTutorialActive = false;
    EXPECT_FALSE(bear->IsIdealKickWithYPosition(150.0f));
}

TEST_F(BeatingCharacterTest, IdealKickSlowsTimeThenReturnsToOneOnTime) {
    bear->Beat(150.0f);
    ASSERT_TRUE(bear->IsIdealKick());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // 0.12 s is ceil(7.2) = 8 frames; the slowdown starts within them, not in Beat itself.
    RunFor(0.12f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);

    engine::Vector2 velocity;
    ASSERT_TRUE(bear->CalculateBeatVelocity({0.0f, 150.0f, 0.0f}, velocity));
    EXPECT_EQ(idealKicks, 1);
    EXPECT_EQ(normalKicks, 0);
    // 0.6 s of real time at the slow scale.
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
    // 8 + 30 + 9 = 47 frames, about 0.78 s since the swing.
    RunFor(0.15f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BeatingCharacterTest, MissedIdealSwingAlsoReturnsToOne) {
    bear->Beat(150.0f);
    RunFor(0.12f);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);

    // Starts non-zero so that the clearing on a miss shows; 400 is above the hittable 300.
    engine::Vector2 velocity{5.0f, 5.0f};
    EXPECT_FALSE(bear->CalculateBeatVelocity({0.0f, 400.0f, 0.0f}, velocity));
    EXPECT_EQ(velocity, engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(idealKicks + normalKicks, 0);
    RunFor(0.65f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BeatingCharacterTest, SwingAtTheLowestHeightIsKickedAtTenDegrees) {
    bear->Beat(0.0f);
    EXPECT_FALSE(bear->IsIdealKick());
    engine::Vector2 velocity;
    EXPECT_TRUE(bear->CalculateBeatVelocity({0.0f, 0.0f, 0.0f}, velocity));
    EXPECT_EQ(normalKicks, 1);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BeatingCharacterTest, SwingDuringTheKickDelayIsIgnored) {
    bear->delayBeforeNextKickAfterMissing = 0.5f;
    bear->Beat(0.0f);
    bear->Beat(150.0f);
    EXPECT_FALSE(bear->IsIdealKick());
    // No engine frame runs in this test, so the 0.5 s delay is used up by the 0.6 s passed here.
    bear->UpdateBeatingCharacter(0.6f, {}, 0.0f, false);
    bear->Beat(150.0f);
    EXPECT_TRUE(bear->IsIdealKick());
}

}  // namespace
