/*
 * Steps the penguin by hand through jump, kick, flight, ground bounce and death slide, and
 * compares its states and speeds with worked values. A test either goes through Jump and then
 * TryKick, which is refused once the jump is over, or enters flight directly with Fly. After that,
 * UpdateFlyingCharacter moves it by a time step that the test picks, so the results can be
 * calculated. The fixture's `states` list holds the state changes in the order they happen.
 */
#include <gtest/gtest.h>

#include "FlightTestSupport.h"
#include "platform/core/Transform.h"

using namespace engine;
using S = FlyingCharacterState;
using D = FlyingCharacterDeathType;

namespace flighttest {
namespace {

// Hands the penguin a fixed velocity, as a boosting obstacle would.
class Booster : public CollidableObject {
public:
    Vector2 result;
    // Ignores the incoming speed, so the velocity after the contact is exactly `result`, even
    // beyond the top speed.
    Vector2 RecalculateFlyingVelocity(Vector2, float& d, Vector2) override {
        d = -1.0f;
        return result;
    }
};

class FlyingCharacterTest : public FlightTest {};

TEST_F(FlyingCharacterTest, FlightWithAGroundBounceThenADeathSlide) {
    penguin->deathSlidingDuration = 0.2f;
    penguin->deathSlidingOffset = {-40, 0, 0};
    penguin->InitFlyingCharacter(false);
    penguin->targetMaxXVelocity = -2000;
    // Drops the changes raised during initialisation, so the list compared below starts with the
    // jump.
    states.clear();

    penguin->Jump({-100, 40, 0});
    ASSERT_TRUE(penguin->TryKick({-600, -600}, false));
    EXPECT_EQ(penguin->flyingVelocity, (Vector2{-600, -600}));
    // The kick points down, so the ground contact turns y from -600 to about 600 and ends the
    // launch. Ten steps bound the loop if it never does.
    for (int i = 0; i < 10 && penguin->CurrentFlyingCharacterState() == S::SpaceLaunch; ++i) {
        penguin->UpdateFlyingCharacter(0.1f);
    }
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
    EXPECT_NEAR(penguin->flyingVelocity.y, 600, 0.5f);

    // Coming down slowly, the next ground contact starts the slide.
    penguin->timeBeforeNextGroundCollision = -1;
    penguin->transform()->SetPosition({-500, 35, 0});
    penguin->flyingVelocity = {-50, -50};
    // Six steps of 0.1 s leave room for the contact and the 0.2 s slide after it.
    for (int i = 0; i < 6 && penguin->CurrentFlyingCharacterState() != S::Finish; ++i) {
        penguin->UpdateFlyingCharacter(0.1f);
    }
    EXPECT_EQ(states, (std::vector<S>{S::JumpDown, S::SpaceLaunch, S::Flying, S::DeathSliding, S::Finish}));
    EXPECT_EQ(penguin->DeathType(), D::Slide);
    EXPECT_FLOAT_EQ(penguin->transform()->position().y, 0);
    EXPECT_EQ(penguin->flyingVelocity, Vector2{});

    // Setting the state it has raises nothing.
    penguin->SetCurrentFlyingCharacterState(S::Finish);
    EXPECT_EQ(states.size(), 5u);
}

TEST_F(FlyingCharacterTest, KickIsFieryAtOrBelowTheFierySpeed) {
    // Flight to the left has negative x, so a lower value is faster: -3500 is past the limit,
    // -3000 just on it and -2999 just short.
    penguin->fieryFlyingCharacterMinSpeed = -3000;
    const struct {
        float vx;
        bool fiery;
    } cases[] = {{-3000, true}, {-3500, true}, {-2999, false}};
    for (const auto& c : cases) {
        // Takes the penguin back to before the jump, since Jump is refused after the previous
        // case's launch.
        penguin->InitFlyingCharacter(false);
        penguin->transform()->SetPosition({0, 100, 0});
        penguin->Jump({-100, 40, 0});
        ASSERT_TRUE(penguin->TryKick({c.vx, 500}, false));
        EXPECT_EQ(penguin->IsFlyingCharacterFiery(), c.fiery) << c.vx;
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::SpaceLaunch);
    }
    EXPECT_FALSE(penguin->TryKick({-1000, 0}, false));  // not in the jump any more
}

TEST_F(FlyingCharacterTest, SpeedAboveTheTopReturnsLinearlyOverTheDecayTime) {
    auto* booster = MakeBox<Booster>("Booster", {0, 150}, {100, 100});
    booster->result = {-1500, 0};
    booster->type = CollidableType::Seal;
    booster->isNextCollideAvailable = true;
    penguin->targetMaxXVelocity = -1000;
    penguin->totalMaxVelocityDecreaseTime = 2;
    // Starts inside the booster's box, which is centred on the same point, so the first step
    // already makes contact.
    Fly({0, 150, 0}, {-800, 0});
    penguin->UpdateFlyingCharacter(0.1f);
    // Switched off so that it cannot set the speed to -1500 again during the decay.
    booster->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(penguin->flyingVelocity.x, -1500);
    // The excess of 500 over 2 s falls by 250 a second, so 1 s gives -1250. The next eleven steps
    // pass the 2 s mark, where the speed must stay at -1000.
    for (int i = 0; i < 10; ++i) penguin->UpdateFlyingCharacter(0.1f);
    EXPECT_NEAR(penguin->flyingVelocity.x, -1250, 0.5f);
    for (int i = 0; i < 11; ++i) penguin->UpdateFlyingCharacter(0.1f);
    EXPECT_FLOAT_EQ(penguin->flyingVelocity.x, -1000);
}

TEST_F(FlyingCharacterTest, LaunchDragsTowardTheDragTargetBelowTheDragHeight) {
    // Top speed -1000: drag target -1200 at y 0, from the speed at y 5000.
    penguin->targetMaxXVelocity = -1000;
    penguin->maxXVelocityToDrag = -1200;
    // Height 2500 is halfway, so -3000 becomes the middle of -1200 and -3000, which is -2100. At
    // 5000 nothing is taken off, and -1100 is already slower than the target, so it stays.
    const struct {
        float vx, y, expected;
    } cases[] = {{-3000, 2500, -2100}, {-3000, 5000, -3000}, {-1100, 2500, -1100}};
    for (const auto& c : cases) {
        penguin->InitFlyingCharacter(false);
        penguin->maxXVelocityToDrag = -1200;
        penguin->transform()->SetPosition({0, 100, 0});
        penguin->Jump({-100, 40, 0});
        penguin->TryKick({c.vx, -1}, false);
        penguin->transform()->SetPosition({0, c.y, 0});
        // A step of no length keeps y at the height just set, so the drag is measured for exactly
        // that height.
        penguin->UpdateFlyingCharacter(0.0f);
        EXPECT_NEAR(penguin->flyingVelocity.x, c.expected, 0.5f) << c.vx << " at " << c.y;
    }
}

TEST_F(FlyingCharacterTest, JumpHeightAheadOnAStageOfNoLengthIsItsEnd) {
    penguin->jumpUpDuration = 0;
    penguin->jumpUpOffset = 50;
    penguin->Jump({-100, 40, 0});
    // A stage of zero duration has no elapsed share to calculate, so the answer must be its end
    // height at once.
    EXPECT_FLOAT_EQ(penguin->CalculateYPositionInMomentOfFallingDown(0.1f), 150);
    penguin->Jump({-100, 40, 0});  // not before the jump any more
    EXPECT_TRUE(log->Contains(LogType::Warning, "Flying character can't jump!"));
}

}  // namespace
}  // namespace flighttest
