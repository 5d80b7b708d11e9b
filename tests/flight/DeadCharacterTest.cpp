/*
 * Checks how a dead penguin on the course boosts the flying one and how it tracks the camera.
 * MakeDead builds one in code with round numbers; the flight fixture supplies the live penguin and
 * Fly. One test steps the live penguin into the collider, the other calls UpdateDeadCharacter
 * directly with camera edges and compares position and activity.
 */
#include <gtest/gtest.h>

#include "FlightTestSupport.h"
#include "flight/DeadCharacter.h"
#include "platform/core/Transform.h"

using namespace engine;
using S = FlyingCharacterState;

namespace flighttest {
namespace {

class DeadCharacterTest : public FlightTest {
protected:
    DeadCharacter* MakeDead(float x) {
        auto* dead = engine::GameObject::Create("Dead")->AddComponent<DeadCharacter>();
        auto* body = engine::GameObject::Create("DeadCollider");
        // The collider sits on a child, because a hit switches that object off while the dead
        // penguin itself stays active.
        body->transform()->SetParent(dead->transform(), false);
        body->transform()->SetLocalPosition({0, 20, 0});
        // Centred at y = 20 and 40 high, the box spans y from 0 to 40; its half width of 30
        // matches the border offsets below.
        body->AddComponent<BoxCollider2D>()->SetSize({60, 40});
        dead->type = CollidableType::DeathCharacter;
        dead->isNextCollideAvailable = true;
        dead->speedIncreasingVector = {300, 200};
        dead->leftBorderXOffset = 30;
        dead->rightBorderXOffset = 30;
        dead->Init({0, 0}, x);
        return dead;
    }
};

TEST_F(DeadCharacterTest, HitBoostsThePenguinAndTakesTheColliderAway) {
    DeadCharacter* dead = MakeDead(-80);
    DeadCharacter* removed = nullptr;
    DeadCharacter::OnDeadFlyingCharacterRemoved() += [&](DeadCharacter* d) { removed = d; };
    Fly({-80, 60, 0}, {-500, 100});
    penguin->UpdateFlyingCharacter(0.01f);
    EXPECT_EQ(removed, dead);
    // Upward: faster toward negative x and upward by the boost, the base rule keeps it.
    EXPECT_NEAR(penguin->flyingVelocity.x, -800, 0.5f);
    EXPECT_NEAR(penguin->flyingVelocity.y, 300, 0.5f);
    EXPECT_FALSE(dead->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
}

TEST_F(DeadCharacterTest, FollowsTheCameraByItsSpeedAndIsActiveOnlyInTheCameraRange) {
    const struct {
        Vector2 speed;
        Vector2 offset;
        float x;
        float left, right;
        bool active;
    } cases[] = {
        {{1, 1}, {-100, 10}, -100, -500, 0, true},  // moves by the full offset
        {{0, 0}, {-100, 10}, 0, -500, 0, true},     // stays in place
        {{0, 0}, {0, 0}, 0, -500, -31, false},      // wholly right of the camera's right edge
        {{0, 0}, {0, 0}, 0, -500, -30, true},       // its left border reaches the edge
        {{0, 0}, {0, 0}, 0, 31, 500, false},        // wholly left of the camera
    };
    for (const auto& c : cases) {
        DeadCharacter* dead = MakeDead(0);
        dead->relativeSpeed = c.speed;
        // At x = 0 with offsets of 30 the body spans -30 to 30. A right camera edge of -31 misses
        // it and -30 touches it, so the border counts as inside; a left edge of 31 is past it.
        dead->UpdateDeadCharacter(c.offset, c.left, c.right);
        EXPECT_FLOAT_EQ(dead->transform()->position().x, c.x) << c.left << " " << c.right;
        EXPECT_EQ(dead->IsObstacleActive(), c.active) << c.left << " " << c.right;
        EXPECT_EQ(dead->gameObject()->activeSelf(), c.active);
        engine::Object::Destroy(dead->gameObject());
    }
}

}  // namespace
}  // namespace flighttest
