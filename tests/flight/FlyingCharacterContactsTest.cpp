/*
 * Checks how the flying penguin meets the ground, obstacles and killers when its motion is stepped
 * by hand. Most tests place it with a position and a velocity, call UpdateFlyingCharacter with a
 * chosen time step, and then read the recorded contacts, the state, the death type and the
 * position. Flight goes towards negative x and the ground line lies at y 0. Settings on the
 * penguin carry over between the cases of one test, so loops reset what an earlier case left
 * behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FlightTestSupport.h"
#include "platform/core/Transform.h"

using namespace engine;
using S = FlyingCharacterState;
using D = FlyingCharacterDeathType;

namespace flighttest {
namespace {

class FlyingCharacterContactsTest : public FlightTest {};

TEST_F(FlyingCharacterContactsTest, GroundClampsEachAxisOfTheBounce) {
    LevelSettings& settings = LevelSettings::Instance();
    // Both limits are sizes without a sign: the clamp works on the absolute value and puts the
    // sign back. An x of -50 is raised to 100 and becomes -100, -950 is cut to -800, and an x of 0
    // counts as positive and gives 100.
    settings.groundMinResultVelocityQuorrintMode = {100, 300};
    settings.groundMaxResultVelocityQuorrintMode = {800, 900};
    // Upward velocities come back from the base rule unchanged, so these are the clamp inputs.
    const struct {
        Vector2 in, out;
    } cases[] = {
        {{-50, 20}, {-100, 300}}, {{-950, 990}, {-800, 900}}, {{0, 500}, {100, 500}}, {{-400, 0}, {-400, 300}}};
    for (const auto& c : cases) {
        float d = 0;
        const Vector2 v = ground->RecalculateFlyingVelocity(c.in, d, {});
        EXPECT_FLOAT_EQ(v.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(v.y, c.out.y) << c.in.x << "," << c.in.y;
    }
}

TEST_F(FlyingCharacterContactsTest, GroundBounceKeepsTheSpeedAtTheClampedAngle) {
    const struct {
        Vector2 in;
        float angle;
    } cases[] = {{{-100, -1143}, 80}, {{-1000, -87}, 10}, {{-600, -600}, 45}};
    for (const auto& c : cases) {
        float d = 0;
        const Vector2 v = ground->RecalculateFlyingVelocity(c.in, d, {});
        EXPECT_NEAR(v.magnitude(), c.in.magnitude(), 0.05f);
        // The x part is negated because the flight goes left; without that, atan2 would measure
        // the angle from the wrong side and give 100 instead of 80.
        EXPECT_NEAR(std::atan2(v.y, -v.x) * Mathf::Rad2Deg, c.angle, 0.05f);
    }
}

TEST_F(FlyingCharacterContactsTest, CoinThenGroundResolvedInOrderAndTheMoveCutAtTheGround) {
    auto* coin = MakeBox<PassThrough>("Coin", {-30, 50}, {20, 20});
    coin->type = CollidableType::Coin;
    // Lets the sweep go on past the coin, so the ground can be met within the same update.
    coin->isNextCollideAvailable = true;
    Fly({0, 100, 0}, {-1000, -1000});
    penguin->UpdateFlyingCharacter(0.1f);

    EXPECT_EQ(contacts, (std::vector<CollidableType>{CollidableType::Coin, CollidableType::Ground}));
    // The capsule, turned 45 degrees along the motion, has its lowest point
    // 20 + 20 cos 45 below its centre: it reaches the line after that much of the fall.
    const float reach = 100 - 20 - 20 * std::cos(45 * Mathf::Deg2Rad);
    const Vector3 p = penguin->transform()->position();
    EXPECT_NEAR(p.x, -reach, 0.1f);
    EXPECT_NEAR(p.y, 100 - reach, 0.1f);
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
    EXPECT_NEAR(penguin->flyingVelocity.x, -1000, 0.1f);
    // The bounce turns the fall into an equal rise, since 45 degrees lies within the angle limits.
    EXPECT_NEAR(penguin->flyingVelocity.y, 1000, 0.1f);
    ASSERT_EQ(penguin->GroundCollisionXPositions().size(), 1u);
}

TEST_F(FlyingCharacterContactsTest, GroundCoolDownIgnoresTheNextGroundContact) {
    // A second ground under a letting-through first one: the first's cool-down hides the second.
    ground->isNextCollideAvailable = true;
    // The top of this box is at y -10. The capsule's lowest point gets there after about 75.9
    // units of fall, within the 100 of this step, so the cool-down is what keeps the second
    // contact out.
    auto* lower = MakeBox<Ground>("Lower", {0, -20}, {100000, 20});
    lower->type = CollidableType::Ground;
    Fly({0, 100, 0}, {-1000, -1000});
    penguin->UpdateFlyingCharacter(0.1f);
    EXPECT_EQ(contacts, (std::vector<CollidableType>{CollidableType::Ground}));

    // Within 0.15 s a ground contact is still ignored; after it, it counts again.
    contacts.clear();
    ground->isNextCollideAvailable = false;
    Fly({0, 100, 0}, {-1000, -1000});
    penguin->UpdateFlyingCharacter(0.1f);
    EXPECT_TRUE(contacts.empty());
    penguin->UpdateFlyingCharacter(0.0f);  // cool-down now below 0: passes the frame's cast
    Fly({0, 100, 0}, {-1000, -1000});
    penguin->UpdateFlyingCharacter(0.1f);
    EXPECT_EQ(contacts, (std::vector<CollidableType>{CollidableType::Ground}));
}

TEST_F(FlyingCharacterContactsTest, StickAngleDecidesBetweenStickAndBounce) {
    const struct {
        float minStickAngle;
        S state;
        D death;
    } cases[] = {{40, S::Finish, D::Stick}, {50, S::Flying, D::None}};
    for (const auto& c : cases) {
        // The velocity meets the ground at 45 degrees: with a minimum of 40 the penguin sticks,
        // with 50 it bounces.
        penguin->minStickAngle = c.minStickAngle;
        // Clears what the previous case left: the ground cool-down, the death type and the
        // collider, which sticking switches off.
        penguin->timeBeforeNextGroundCollision = -1;
        penguin->deathType = D::None;
        penguin->characterCollider->SetEnabled(true);
        Fly({0, 100, 0}, {-1000, -1000});
        penguin->UpdateFlyingCharacter(0.1f);
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), c.state) << c.minStickAngle;
        EXPECT_EQ(penguin->DeathType(), c.death) << c.minStickAngle;
        if (c.state == S::Finish) {
            // Sticking puts the penguin exactly on the ground line, not at the height where the
            // capsule touched it.
            EXPECT_FLOAT_EQ(penguin->transform()->position().y, 0);
            EXPECT_FALSE(penguin->characterCollider->enabled());
        }
    }
}

TEST_F(FlyingCharacterContactsTest, AFallThatReachesTheGroundKeepsTheTypeItWasStartedWith) {
    for (const D type : {D::FirTree, D::MooseLegs, D::KillerWhale, D::None}) {
        // The previous pass ended in Finish, so the penguin has to be set up again before it can
        // fall.
        penguin->InitFlyingCharacter(false);
        Fly({0, 60, 0}, {-800, 0});
        penguin->StartDeathFalling({-100, -600}, -1000, type);
        // The limit of ten steps makes a fall that does not land fail at the state check instead
        // of looping for good.
        for (int i = 0; i < 10 && penguin->CurrentFlyingCharacterState() == S::DeathFalling; ++i) {
            penguin->UpdateFlyingCharacter(0.05f);
        }
        // A fall started without a type still needs a cause when it lands, and takes Stick; a
        // given type is kept.
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Finish) << ToString(type);
        EXPECT_EQ(penguin->DeathType(), type == D::None ? D::Stick : type) << ToString(type);
    }
}

TEST_F(FlyingCharacterContactsTest, SlowGroundContactSlidesToDeathAndSlidingIgnoresTheGround) {
    penguin->deathSlidingDuration = 0.2f;
    penguin->deathSlidingOffset = {-50, 0, 0};
    penguin->InitFlyingCharacter(false);
    penguin->targetMaxXVelocity = -2000;
    // The turned capsule reaches about 34.1 below its centre, so from y 35 it is less than one
    // unit above the ground. The 5 units of fall in this step are enough to touch it, at a speed
    // of only about 71.
    Fly({0, 35, 0}, {-50, -50});
    penguin->UpdateFlyingCharacter(0.1f);
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::DeathSliding);

    contacts.clear();
    // Three steps of 0.1 s outlast the slide of 0.2 s, so the slide ends inside this loop.
    for (int i = 0; i < 3; ++i) penguin->UpdateFlyingCharacter(0.1f);
    EXPECT_TRUE(contacts.empty());
    EXPECT_EQ(states.back(), S::Finish);
    EXPECT_EQ(penguin->DeathType(), D::Slide);
}

TEST_F(FlyingCharacterContactsTest, FastContactDuringTheSlideReturnsToFlying) {
    auto* seal = MakeBox<CollidableObject>("Seal", {-30, 40}, {20, 20});
    seal->type = CollidableType::Seal;
    // Equal limits leave a single angle for the bounce.
    seal->minAngle = 30;
    seal->maxAngle = 30;
    penguin->deathSlidingOffset = {-100, 0, 0};
    penguin->deathSlidingDuration = 1;
    penguin->InitFlyingCharacter(false);
    penguin->transform()->SetPosition({0, 40, 0});
    penguin->SetCurrentFlyingCharacterState(S::Flying);
    // Set before the slide begins, so the penguin enters it at a speed of about 707, unlike the
    // slow slide in the test above.
    penguin->flyingVelocity = {-500, -500};
    penguin->SetCurrentFlyingCharacterState(S::DeathSliding);
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::DeathSliding);
    penguin->UpdateFlyingCharacter(0.5f);
    EXPECT_EQ(contacts, (std::vector<CollidableType>{CollidableType::Seal}));
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
}

TEST_F(FlyingCharacterContactsTest, AContactInTheJumpSticksThePenguinFront) {
    // The jump ends on the ground line, so a missed swing ends stuck.
    penguin->jumpUpDuration = 0.1f;
    penguin->jumpDownDuration = 0.1f;
    penguin->Jump({-100, 40, 0});
    // Going up and down takes 0.2 s in total, so four steps of 0.1 s leave room to spare, and the
    // loop stops as soon as the jump is over.
    for (int i = 0; i < 4 && penguin->CurrentFlyingCharacterState() == S::JumpDown; ++i) {
        penguin->UpdateFlyingCharacter(0.1f);
    }
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Finish);
    EXPECT_EQ(penguin->DeathType(), D::Stick);
    // A penguin that is already stuck can no longer be kicked.
    EXPECT_FALSE(penguin->TryKick({-1000, 1000}, false));
}

TEST_F(FlyingCharacterContactsTest, AnObjectReportedForSeveralFramesGetsOneExit) {
    struct Counting : PassThrough {
        int exits = 0;
        void CollideExit(const CustomCollision2D&) override { ++exits; }
    };
    // The box spans y 150 to 250. The penguin starts at 150 and rises about 20 per step, so it is
    // still inside after three steps: each one reports a contact, and no exit may come yet.
    auto* coin = MakeBox<Counting>("Coin", {0, 200}, {400, 100});
    coin->type = CollidableType::Coin;
    coin->isNextCollideAvailable = true;
    Fly({0, 150, 0}, {0, 200});
    for (int i = 0; i < 3; ++i) penguin->UpdateFlyingCharacter(0.1f);
    EXPECT_EQ(contacts.size(), 3u);
    EXPECT_EQ(coin->exits, 0);
    penguin->transform()->SetPosition({0, 1000, 0});
    penguin->UpdateFlyingCharacter(0.1f);
    // A second step after leaving shows that the exit is not sent again.
    penguin->UpdateFlyingCharacter(0.1f);
    EXPECT_EQ(coin->exits, 1);
    EXPECT_TRUE(penguin->collisionAffectedCollidables.empty());
}

TEST_F(FlyingCharacterContactsTest, AnObjectDestroyedAfterItsContactIsForgotten) {
    auto* coin = MakeBox<PassThrough>("Coin", {0, 200}, {400, 100});
    coin->type = CollidableType::Coin;
    Fly({0, 150, 0}, {0, 200});
    penguin->UpdateFlyingCharacter(0.1f);
    ASSERT_EQ(contacts.size(), 1u);
    // Picked up and gone before the next cast: its memory may be reused, so
    // the next frame must not read the collider it hit.
    Object::DestroyImmediate(coin->gameObject());
    penguin->transform()->SetPosition({0, 1000, 0});
    penguin->UpdateFlyingCharacter(0.1f);
    penguin->UpdateFlyingCharacter(0.1f);
    // The count stays at one: neither later step reports the destroyed coin again.
    EXPECT_EQ(contacts.size(), 1u);
}

TEST_F(FlyingCharacterContactsTest, AnObjectThatStopsThePenguinYetChangesNothingHoldsItOneFrameOnly) {
    // A blocking object whose contact leaves the speed and the state alone,
    // its collider left on (a smashed obstacle that only hid its picture).
    auto* wall = MakeBox<PassThrough>("Wall", {-200, 100}, {100, 400});
    // The step would carry the centre 100 units to x -150, but with a half width of 20 it has to
    // stop at -130.
    Fly({-50, 100, 0}, {-1000, 0});
    penguin->UpdateFlyingCharacter(0.1f);
    // Stopped at the wall's face (x -150) by the capsule's half width.
    EXPECT_NEAR(penguin->transform()->position().x, -130, 0.1f);
    for (int i = 0; i < 5; ++i) penguin->UpdateFlyingCharacter(0.1f);
    // After that one stop, five steps of 100 each run in full, from -130 to -630, right through
    // the wall.
    EXPECT_NEAR(penguin->transform()->position().x, -630, 0.1f);
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
    // The contacts come from the stop and from the next two steps, -130 to -230 and -230 to -330.
    // After that the capsule's rear edge, at -310, is clear of the wall, which ends at -250.
    EXPECT_EQ(contacts.size(), 3u);
    EXPECT_EQ(wall->isNextCollideAvailable, false);
}

TEST_F(FlyingCharacterContactsTest, TryKillCharacterByKillerAndState) {
    const Vector3 point{-300, 50, 0};
    const struct {
        ObstacleType killer;
        S from;
        // The return value does not say that the run is over: a FlagCastellan hit in flight
        // returns true and the penguin flies on, and an IceArcher hit while rolling returns true,
        // sets the death type and leaves it rolling.
        bool result;
        S after;
        D death;
        // True where the penguin is moved to the contact point; in the other rows it has to stay
        // exactly where it was.
        bool atPoint;
    } cases[] = {
        {ObstacleType::IceHill, S::DeathFalling, false, S::DeathFalling, D::None, false},
        {ObstacleType::IceHill, S::DeathSliding, true, S::Finish, D::None, false},
        {ObstacleType::IceHill, S::Rolling, false, S::Flying, D::None, false},
        {ObstacleType::IceHill, S::Flying, true, S::Finish, D::IceHillStoneStick, true},
        {ObstacleType::FirTree, S::Flying, false, S::Flying, D::None, false},
        {ObstacleType::FirTree, S::DeathSliding, true, S::Finish, D::None, false},
        {ObstacleType::MooseLegs, S::Rolling, false, S::Rolling, D::None, false},
        {ObstacleType::JumpingKillerWhale, S::DeathSliding, true, S::Finish, D::None, false},
        {ObstacleType::Stone, S::DeathFalling, false, S::DeathFalling, D::None, false},
        {ObstacleType::Stone, S::DeathSliding, true, S::Finish, D::None, false},
        {ObstacleType::Stone, S::Rolling, true, S::Finish, D::StoneStick, true},
        {ObstacleType::Stone, S::Flying, true, S::Finish, D::StoneStick, true},
        {ObstacleType::MooseAss, S::DeathFalling, false, S::DeathFalling, D::None, false},
        {ObstacleType::MooseAss, S::DeathSliding, true, S::Finish, D::AssStick, true},
        {ObstacleType::MooseAss, S::Flying, true, S::Finish, D::AssStick, true},
        {ObstacleType::FlagCastellan, S::DeathSliding, false, S::DeathSliding, D::None, false},
        {ObstacleType::FlagCastellan, S::Flying, true, S::Flying, D::None, false},
        {ObstacleType::IceArcher, S::DeathFalling, false, S::DeathFalling, D::None, false},
        {ObstacleType::IceArcher, S::Rolling, true, S::Rolling, D::IceArcherStick, false},
        {ObstacleType::EatingKillerWhale, S::DeathFalling, true, S::Finish, D::Eaten, true},
        {ObstacleType::EatingKillerWhale, S::Flying, true, S::Finish, D::Eaten, true},
        {ObstacleType::Seal, S::Flying, false, S::Flying, D::None, false},
    };
    for (const auto& c : cases) {
        penguin->InitFlyingCharacter(false);
        Fly({0, 500, 0}, {-800, 100});
        // The second argument is the velocity the penguin gets back when the rolling is broken
        // off; the IceHill check at the end of the loop reads it again.
        if (c.from == S::Rolling) penguin->StartRolling(-600, {-900, 700}, 0, 500, 0, false);
        if (c.from == S::DeathFalling) penguin->StartDeathFalling({-100, 0}, -10, D::None);
        if (c.from == S::DeathSliding) penguin->SetCurrentFlyingCharacterState(S::DeathSliding);
        // Stops the test if the starting state was not reached, because the row would then check a
        // different transition.
        ASSERT_EQ(penguin->CurrentFlyingCharacterState(), c.from);
        // Taken after the setup, so a move made by entering the state is not blamed on the killer.
        const Vector3 before = penguin->transform()->position();

        const bool result = penguin->TryKillCharacter(c.killer, point);
        const char* name = ToString(c.killer);
        EXPECT_EQ(result, c.result) << name << " " << ToString(c.from);
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), c.after) << name << " " << ToString(c.from);
        EXPECT_EQ(penguin->DeathType(), c.death) << name << " " << ToString(c.from);
        const Vector3 p = penguin->transform()->position();
        EXPECT_EQ(p == point, c.atPoint) << name << " " << ToString(c.from);
        if (!c.atPoint) {
            EXPECT_EQ(p, before) << name;
        }
        // An IceHill does not kill a rolling penguin but knocks it back into flight, with the
        // velocity given to StartRolling and a ground cool-down of 0.15 s.
        if (c.killer == ObstacleType::IceHill && c.from == S::Rolling) {
            EXPECT_EQ(penguin->flyingVelocity, (Vector2{-900, 700}));
            EXPECT_FLOAT_EQ(penguin->timeBeforeNextGroundCollision, 0.15f);
        }
    }
}

}  // namespace
}  // namespace flighttest
