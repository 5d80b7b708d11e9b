/*
 * Checks what raycasts and overlap queries find in small fixed scenes. Each test builds its
 * colliders first and then runs a table of probes against them, comparing the collider found and,
 * for rays, the distance, fraction, point and normal. The expected values follow from the shapes'
 * placement, so moving a collider means working the table out again.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physicstest;

namespace {

class QueryTest : public testsupport::EngineTest {};

TEST_F(QueryTest, Raycasts) {
    // Spans 100..200 in x and -50..50 in y, the faces the expected distances are measured to.
    auto* box = Box({150, 0}, {100, 100});
    auto* floor = Edge({0, -200}, {{-100, 0}, {100, 0}});
    struct Case {
        const char* name;
        Vector2 origin, direction;
        float distance;
        Collider2D* hit;
        float travelled;
        Vector2 point, normal;
    };
    const Case cases[] = {
        {"box face", {0, 0}, {1, 0}, 500, box, 100, {100, 0}, {-1, 0}},
        {"box top, slanted", {100, 150}, {0.6f, -0.8f}, 500, box, 125, {175, 50}, {0, 1}},
        {"short of the box", {0, 0}, {1, 0}, 99, nullptr, 0, {}, {}},
        {"from inside", {150, 0}, {1, 0}, 500, box, 0, {}, {}},
        {"edge from above", {0, -100}, {0, -1}, 500, floor, 100, {0, -200}, {0, 1}},
        {"edge from below", {0, -300}, {0, 1}, 500, floor, 100, {0, -200}, {0, -1}},
        {"unbounded", {0, 0}, {1, 0}, Mathf::Infinity, box, 100, {100, 0}, {-1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit2D h = Physics2D::Raycast(c.origin, c.direction, c.distance);
        // A mismatch ends the test here, since the values below mean nothing for another collider.
        ASSERT_EQ(h.collider, c.hit);
        // A miss has nothing more to compare, and for a ray that starts inside only the collider
        // is compared here.
        if (!c.hit || c.travelled == 0) continue;
        EXPECT_NEAR(h.distance, c.travelled, 5e-3);
        // A share of an infinite distance is taken as 0, so the expected value is not computed by
        // division.
        EXPECT_NEAR(h.fraction, std::isinf(c.distance) ? 0.0f : c.travelled / c.distance, 1e-4);
        EXPECT_NEAR(h.point.x, c.point.x, 5e-3);
        EXPECT_NEAR(h.point.y, c.point.y, 5e-3);
        EXPECT_NEAR(h.normal.x, c.normal.x, 1e-4);
        EXPECT_NEAR(h.normal.y, c.normal.y, 1e-4);
    }
    EXPECT_EQ(Physics2D::Raycast({150, 0}, {1, 0}, 500).fraction, 0.0f);
}

TEST_F(QueryTest, DefaultMaskLeavesOutIgnoreRaycast) {
    auto* box = Box({150, 0}, {100, 100});
    box->gameObject()->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 500));
    EXPECT_EQ(Physics2D::OverlapPoint({150, 0}), nullptr);
    // The same point finds the box once the mask takes in every layer, so only the default mask
    // hid it.
    EXPECT_EQ(Physics2D::OverlapPoint({150, 0}, LayerMask::Everything), box);
}

TEST_F(QueryTest, Overlaps) {
    auto* box = Box({0, 0}, {100, 100});
    // The outline dips to y = 20 in its middle, so at height 40 the centre is open while x = 250
    // is still inside.
    auto* notch = Polygon({300, 0}, {{-60, 0}, {60, 0}, {60, 60}, {0, 20}, {-60, 60}});
    auto* disc = Circle({0, 300}, 50);
    // Lies wholly within the disc and is made after it, which settles who wins at their shared
    // centre.
    auto* covering = Box({0, 300}, {10, 10});
    struct Case {
        const char* name;
        Vector2 at;
        float radius;  // 0: a point
        Collider2D* expected;
    };
    const Case cases[] = {
        {"inside the box", {10, 10}, 0, box},
        {"on the box's edge", {50, 0}, 0, box},
        {"just outside", {51, 0}, 0, nullptr},
        {"in the notch's gap", {300, 40}, 0, nullptr},
        {"in the notch's body", {250, 40}, 0, notch},
        {"in two colliders: the one made first", {0, 300}, 0, disc},
        {"in the disc only", {0, 340}, 0, disc},
        {"circle reaching the box", {59, 0}, 10, box},
        {"circle short of the box", {61, 0}, 10, nullptr},
        {"circle around a corner", {57, 57}, 10, box},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Collider2D* found = c.radius > 0 ? Physics2D::OverlapCircle(c.at, c.radius) : Physics2D::OverlapPoint(c.at);
        EXPECT_EQ(found, c.expected);
    }
    disc->SetEnabled(false);
    // With the disc disabled, the later box at the same point is found instead.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 300}), covering);
}

}  // namespace
