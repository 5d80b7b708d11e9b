/*
 * Measures the gap between two colliders with Physics2D::Distance and compares it with
 * hand-computed values. A result holds a signed distance, the closest point on each collider and a
 * unit normal from the first towards the second; a negative distance is the depth of an overlap.
 * The other tests move a collider between two queries and check when a result is marked as not
 * valid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsScene.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physicstest;

namespace {

class ColliderDistanceTest : public testsupport::EngineTest {};

// Marks a coordinate in the table that has no single right answer.
const float kAny = std::nanf("");

struct DistanceCase {
    const char* name;
    // Called after the engine has been replaced, so both colliders belong to the current one.
    std::function<std::pair<Collider2D*, Collider2D*>()> build;
    float distance;
    Vector2 pointA;  // a NaN coordinate is not pinned (a face, any point of it)
    Vector2 pointB;
    Vector2 normal;
};

void ExpectCoordinate(float actual, float expected, float near) {
    // The early return is needed because a comparison with NaN fails whatever the actual value is.
    if (std::isnan(expected)) return;
    EXPECT_NEAR(actual, expected, near);
}

TEST_F(ColliderDistanceTest, AgainstHandComputedValues) {
    const DistanceCase cases[] = {
        {"box corners",
         [] {
             // The nearest corners are (50, 50) and (175, 175), so the gap is 125 x sqrt(2) =
             // 176.777.
             return std::pair<Collider2D*, Collider2D*>{Box({0, 0}, {100, 100}), Box({200, 200}, {50, 50})};
         },
         176.776695f,
         {50, 50},
         {175, 175},
         {0.7071068f, 0.7071068f}},
        {"circle and capsule",
         [] {
             // 100 between the centres, less the radii of 30 and 20, leaves 50.
             return std::pair<Collider2D*, Collider2D*>{Circle({0, 0}, 30), Capsule({100, 0}, kPenguin)};
         },
         50,
         {30, 0},
         {80, 0},
         {1, 0}},
        {"capsule over an edge",
         [] {
             return std::pair<Collider2D*, Collider2D*>{Edge({0, 0}, {{-100, 0}, {100, 0}}),
                                                        Capsule({10, 100}, kPenguin)};
         },
         60,
         {10, 0},
         {10, 60},
         {0, 1}},
        {"round shapes overlapping",
         [] {
             // 40 - 30 - 20 = -10. In an overlap the points change places: A's is at 30, beyond
             // B's at 20.
             return std::pair<Collider2D*, Collider2D*>{Circle({0, 0}, 30), Capsule({40, 0}, kPenguin)};
         },
         -10,
         {30, 0},
         {20, 0},
         {1, 0}},
        {"boxes overlapping",
         [] {
             // The boxes share x from 40 to 50, the shallowest way out, so the normal lies along
             // x. The faces are parallel, which leaves y open.
             return std::pair<Collider2D*, Collider2D*>{Box({0, 0}, {100, 100}), Box({60, 10}, {40, 40})};
         },
         -10,
         {50, kAny},
         {40, kAny},
         {1, 0}},
        {"circle in a concave notch",
         [] {
             // At x = 5 the right slope is at y = 23.333, 16.667 below the circle's centre. Times
             // 0.83205 that is 13.868 to the slope, and less the radius of 5 it is 8.868.
             return std::pair<Collider2D*, Collider2D*>{
                 Polygon({0, 0}, {{-60, 0}, {60, 0}, {60, 60}, {0, 20}, {-60, 60}}), Circle({5, 40}, 5)};
         },
         8.867505f,
         {12.692308f, 28.461538f},
         {7.773501f, 35.839749f},
         {-0.5547002f, 0.8320503f}},
        {"far out on the course",
         [] {
             // 200 between the centres less two half widths of 50, with coordinates so large that
             // neighbouring floats are 1/32 apart.
             return std::pair<Collider2D*, Collider2D*>{Box({-300000, 0}, {100, 100}), Box({-299800, 0}, {100, 100})};
         },
         100,
         {-299950, kAny},
         {-299850, kAny},
         {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StaticState::ResetAll();
        engine.reset();
        engine = std::make_unique<Engine>();
        auto [a, b] = c.build();
        ColliderDistance2D d = Physics2D::Distance(a, b);
        ASSERT_TRUE(d.isValid);
        EXPECT_NEAR(d.distance, c.distance, 1e-3);
        EXPECT_EQ(d.isOverlapped(), c.distance < 0);
        ExpectCoordinate(d.pointA.x, c.pointA.x, 1e-3f);
        ExpectCoordinate(d.pointA.y, c.pointA.y, 1e-3f);
        ExpectCoordinate(d.pointB.x, c.pointB.x, 1e-3f);
        ExpectCoordinate(d.pointB.y, c.pointB.y, 1e-3f);
        EXPECT_NEAR(d.normal.x, c.normal.x, 1e-4);
        EXPECT_NEAR(d.normal.y, c.normal.y, 1e-4);
        // Walking from A's point along the normal by the signed distance must end at B's point. It
        // holds for overlaps too: 30 + 1 x (-10) = 20.
        Vector2 reached = d.pointA + d.normal * d.distance;
        EXPECT_NEAR(reached.x, d.pointB.x, 1e-3);
        EXPECT_NEAR(reached.y, d.pointB.y, 1e-3);
    }
}

TEST_F(ColliderDistanceTest, FollowsTheTransforms) {
    auto* a = Box({0, 0}, {100, 100});
    auto* b = Circle({200, 0}, 10);
    EXPECT_NEAR(Physics2D::Distance(a, b).distance, 140, 1e-3);
    // The circle is now above the box, so the closest point moves from the right face to the top:
    // 300 - 50 - 10 = 240.
    b->transform()->SetPosition({0, 300, 0});
    ColliderDistance2D d = Physics2D::Distance(a, b);
    EXPECT_NEAR(d.distance, 240, 1e-3);
    EXPECT_NEAR(d.pointA.y, 50, 1e-3);
}

TEST_F(ColliderDistanceTest, NotValidWithoutTwoLiveEnabledColliders) {
    struct Case {
        const char* name;
        std::function<void(Collider2D* a)> change;
    };
    // The last case casts to EdgeCollider2D, which holds because the loop builds a as an edge.
    const Case cases[] = {
        {"disabled", [](Collider2D* a) { a->SetEnabled(false); }},
        {"object inactive", [](Collider2D* a) { a->gameObject()->SetActive(false); }},
        {"no shape", [](Collider2D* a) { static_cast<EdgeCollider2D*>(a)->SetPoints({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = Edge({0, 0}, {{-10, 0}, {10, 0}});
        auto* b = Capsule({0, 100}, kPenguin);
        // Shows that the pair is measurable before the change, so the change alone explains the
        // failure.
        ASSERT_TRUE(Physics2D::Distance(a, b).isValid);
        c.change(a);
        EXPECT_FALSE(Physics2D::Distance(a, b).isValid);
        // Asked in both orders, since the unusable collider may be either argument.
        EXPECT_FALSE(Physics2D::Distance(b, a).isValid);
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(b->gameObject());
    }
    auto* b = Capsule({0, 100}, kPenguin);
    // The reference outlives its collider, and passing it gives the same result as passing null:
    // not valid.
    Ref<Collider2D> gone = Box({0, 0}, {10, 10});
    Object::DestroyImmediate(gone->gameObject());
    EXPECT_FALSE(Physics2D::Distance(gone, b).isValid);
    EXPECT_FALSE(Physics2D::Distance(nullptr, b).isValid);
}

}  // namespace
