/*
 * Drives single obstacles through placement, camera-dependent visibility, bounces, a landing
 * board, a dead penguin, the gap to the next obstacle and animation, then checks the contact
 * bounce of a plain collidable. Most tests walk a table whose rows sit on and just beyond a limit,
 * so a changed comparison shows up. Init comes before the behaviour under test, because edges are
 * the obstacle's x minus its left offset and plus its right offset. Flight runs towards negative
 * x, so "ahead" means a smaller x.
 */
#include <gtest/gtest.h>

#include "CourseTestSupport.h"
#include "flight/CollidableObject.h"
#include "flight/DeadCharacter.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "world/AnimatedObstacle.h"

using namespace engine;

namespace coursetest {
namespace {

class ObstacleGeneralTest : public CourseTest {};

// An obstacle moves only if its right edge passes the bound. At x -70 that edge is -10, beyond
// -100, so x becomes -100 - 60 = -160. At -300 the edge is -240 and x is kept; at -160 it lies
// exactly on the bound and is kept too.
TEST_F(ObstacleGeneralTest, PlacementPullsTheRightEdgeOntoTheBound) {
    // Seal: left offset 40, right offset 60.
    const struct { float x, bound, placedX; } cases[] = {{-70, -100, -160}, {-300, -100, -300}, {-160, -100, -160}};
    for (const auto& c : cases) {
        ObstacleGeneral* seal = Make("Seal");
        seal->Init({c.x, 25, 3}, c.bound);
        EXPECT_FLOAT_EQ(seal->transform()->position().x, c.placedX) << c.x;
        EXPECT_FLOAT_EQ(seal->transform()->position().y, 25);
        EXPECT_TRUE(seal->isCollidableAvailible);
        EXPECT_TRUE(seal->obstacleCollider->enabled());
        // Half the width between the edges: (40 + 60) / 2.
        EXPECT_FLOAT_EQ(seal->obstacleBorderHalfLenght, 50);
    }
}

// The right edge is at 50, so the limit is a camera left edge of 50 + 500 = 550, itself still
// active. The last row shows that a switched-off obstacle must go on being updated, since that
// update switches it on again.
TEST_F(ObstacleGeneralTest, VisibilitySwitchesAtFiveHundredBeyondTheCamerasLeftEdge) {
    ObstacleGeneral* stone = Make("Stone");  // right offset 50
    stone->Init({0, 0, 0}, 1000);
    stone->relativeSpeed = {0.5f, 0};
    const struct {
        float cameraLeft;
        bool active;
    } frames[] = {{550, true}, {550.01f, false}, {700, false}, {549, true}};
    for (const auto& f : frames) {
        stone->UpdateObstacle(0.016f, 0, {}, f.cameraLeft, {});
        EXPECT_EQ(stone->IsObstacleActive(), f.active) << f.cameraLeft;
        EXPECT_EQ(stone->gameObject()->activeSelf(), f.active) << f.cameraLeft;
    }
    // The frames above pass a camera move of 0, so x is still 0 here and -100 x 0.5 gives -50.
    stone->UpdateObstacle(0.016f, -100, {}, 0, {});
    EXPECT_FLOAT_EQ(stone->transform()->position().x, -50);  // moved by relative speed x the camera's move
}

// Push and bounds work on the size of each component, and the sign is put back afterwards. In the
// first row x becomes -(800 + 100) = -900, while y is 0 + 200 + 50 = 250 and is raised to the
// lower bound of 300. The upper bound comes last and wins: 800 is raised to 900, then cut to 700.
TEST_F(ObstacleGeneralTest, BounceAddsThePushThenAppliesTheLowerAndUpperBounds) {
    const struct {
        const char* what;
        Vector2 velocity, push, additional, minResult, maxResult, result;
    } cases[] = {
        // Not falling: the base rule keeps it; sign(0) = +1 makes y positive.
        {"level flight", {-800, 0}, {100, 200}, {0, 50}, {0, 300}, {5000, 5000}, {-900, 300}},
        {"push under the bound", {-800, 0}, {100, 200}, {0, 50}, {0, 100}, {5000, 5000}, {-900, 250}},
        {"upper bound below lower", {-800, 10}, {0, 0}, {0, 0}, {900, 0}, {700, 5000}, {-700, 10}},
        {"zero x becomes positive", {0, 100}, {0, 0}, {0, 0}, {50, 0}, {5000, 5000}, {50, 100}},
        {"additional x unused", {-800, 10}, {0, 0}, {999, 0}, {0, 0}, {5000, 5000}, {-800, 10}},
    };
    for (const auto& c : cases) {
        ObstacleGeneral* seal = Make("Seal");
        seal->Init({0, 0, 0}, 1000);
        seal->SetCurrentSpeedIncreasingVector(c.push);
        seal->minResultVelocity = c.minResult;
        seal->maxResultVelocity = c.maxResult;
        // Starts at a value other than the expected -1, to prove that the call overwrites it.
        float duration = 7;
        const Vector2 v = seal->RecalculateFlyingVelocity(c.velocity, duration, c.additional);
        EXPECT_NEAR(v.x, c.result.x, 1e-3f) << c.what;
        EXPECT_NEAR(v.y, c.result.y, 1e-3f) << c.what;
        EXPECT_FLOAT_EQ(duration, -1) << c.what;
    }
}

TEST_F(ObstacleGeneralTest, BoardLandingReactsToAnEdgeInsideTheSpan) {
    const struct {
        float left, right;
        bool reacts;
    } cases[] = {{290, 330, true}, {301, 350, false}, {50, 100, true}, {300, 300, true}, {40, 99.99f, false}};
    for (const auto& c : cases) {
        ObstacleGeneral* stone = Make("Stone");
        stone->leftBorderOffset = 0;
        stone->rightBorderOffset = c.right - c.left;
        stone->Init({c.left, 0, 0}, 10000);
        // With both flags on, a reaction shows as the object being switched off, which the check
        // below reads.
        stone->canPlayEffectOnResult = true;
        stone->canDisableObstacle = true;
        level->BoardEndFalling(100, 300);
        EXPECT_EQ(!stone->gameObject()->activeSelf(), c.reacts) << c.left << ".." << c.right;
    }
}

// Both edges count as under the obstacle, and the shift is the full width of 100: from 60 the
// penguin lands on -40, the left edge itself. A hundredth outside either edge it stays put.
TEST_F(ObstacleGeneralTest, DeadPenguinUnderANewObstacleMovesAheadByItsWidth) {
    const struct { float deadX, movedX; } cases[] = {{-40, -140}, {60, -40}, {-40.01f, -40.01f}, {60.01f, 60.01f}};
    for (const auto& c : cases) {
        ObstacleGeneral* seal = Make("Seal");  // edges at -40 and 60
        seal->Init({0, 0, 0}, 1000);
        auto* dead = GameObject::Create("Dead")->AddComponent<DeadCharacter>();
        dead->transform()->SetPosition({c.deadX, 5, 0});
        seal->RecalculateDeadFlyingCharacterPosition(dead);
        EXPECT_NEAR(dead->transform()->position().x, c.movedX, 1e-3f) << c.deadX;
    }
}

TEST_F(ObstacleGeneralTest, GapBeforeTheNextObstacleScalesOnlyItsRandomPart) {
    ScriptedRandom random;
    ObstacleGeneral* seal = Make("Seal");  // gap 500..900
    seal->Init({-1000, 0, 0}, 0);
    // One draw is used per call: 500 + 0.25 x 400 = 600 gives -1600. The gap is taken from the
    // obstacle's x, not its left edge, and the calls don't add up.
    random.Push({0.0, 0.25, 1.0});
    EXPECT_FLOAT_EQ(seal->LeftObstaclePositionQuorrintMode().x, -1500);
    EXPECT_FLOAT_EQ(seal->LeftObstaclePositionQuorrintMode().x, -1600);
    EXPECT_FLOAT_EQ(seal->LeftObstaclePositionQuorrintMode().x, -1900);
}

TEST_F(ObstacleGeneralTest, IdleSequenceReplaysAfterItsLastNameAndAfterTheCollision) {
    auto* seal = Make<AnimatedObstacle>("Seal");  // idle_a, missing, idle_b (0.5 s each); hit 0.25 s
    seal->Init({0, 0, 0}, 1000);
    SkeletonAnimation* skeleton = seal->obstacleAnimation.get();
    ASSERT_NE(skeleton, nullptr);
    const struct {
        float step;
        const char* playing;
    } steps[] = {{0.0f, "idle_a"}, {0.6f, "idle_b"}, {0.5f, "idle_a"}};
    // The 0.6 s step outlasts idle_a and passes over the missing name to idle_b; the next 0.5 s
    // ends idle_b and wraps round to the start.
    for (const auto& s : steps) {
        skeleton->Update(s.step);
        EXPECT_EQ(skeleton->AnimationName(0), s.playing) << s.step;
    }
    // The collider goes off at once, without waiting for the hit animation to end.
    seal->CollidePostBegin({});
    EXPECT_FALSE(seal->CanTutorialCollide());
    EXPECT_FALSE(seal->obstacleCollider->enabled());
    skeleton->Update(0.0f);
    EXPECT_EQ(skeleton->AnimationName(0), "hit");
    skeleton->Update(0.3f);
    EXPECT_EQ(skeleton->AnimationName(0), "idle_a");
    // The missing name has to be skipped without a warning, though the sequence meets it on each
    // round.
    EXPECT_FALSE(log->Contains(LogType::Warning, "Can't find animation by name"));
}

// A falling velocity is turned upwards at the same angle, held within 10 to 80 degrees: 85 leaves
// at 80, 5 at 10, 45 unchanged. The speed of 500 survives the clamp.
TEST_F(ObstacleGeneralTest, ContactBounceClampsTheAngleAndKeepsTheSpeed) {
    auto* object = GameObject::Create("Thing")->AddComponent<CollidableObject>();
    engine->RunFrames(1);
    const struct {
        float degreesBelow;
        float leaves;
    } cases[] = {{85, 80}, {5, 10}, {45, 45}};
    for (const auto& c : cases) {
        const float a = c.degreesBelow * Mathf::Deg2Rad;
        float duration = 0;
        const Vector2 v = object->RecalculateFlyingVelocity({-std::cos(a) * 500, -std::sin(a) * 500}, duration, {});
        EXPECT_NEAR(v.magnitude(), 500, 1e-2f);
        // x is negated because the flight goes towards negative x; the angle is then measured up
        // from the flight direction.
        EXPECT_NEAR(std::atan2(v.y, -v.x) * Mathf::Rad2Deg, c.leaves, 1e-3f) << c.degreesBelow;
        EXPECT_FLOAT_EQ(duration, -1);
    }
    float duration = 0;
    // A velocity that already rises is returned as it came.
    EXPECT_EQ(object->RecalculateFlyingVelocity({-300, 40}, duration, {}), Vector2(-300, 40));
    EXPECT_EQ(object->CollisionAction(), CollisionReactionType::None);
    object->collisionAction = CollisionReactionType::Add;
    EXPECT_EQ(object->CollisionAction(), CollisionReactionType::Add);  // None is read again
}

}  // namespace
}  // namespace coursetest
