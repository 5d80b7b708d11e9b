/*
 * Sweeps a capsule through small scenes and compares the hits with values worked out by hand:
 * distance, fraction, contact point, normal and centre at the hit. The helpers Box, Circle,
 * Polygon, Edge and Capsule put colliders into the scene, and Cast runs the query into a buffer
 * shared by the fixture. The later tests cover starting in contact, order and buffer size, layer
 * masks, switched-off or destroyed colliders, moved and turned objects, and unusual distances.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "PhysicsScene.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physicstest;

namespace {

// Tolerance in world units for distances and points.
constexpr float kNear = 5e-3f;

class CapsuleCastTest : public testsupport::EngineTest {
protected:
    // Each call writes into the same hits array, so results have to be read before the next cast.
    // The return value says how many entries belong to this cast.
    int Cast(Vector2 origin, Vector2 direction, float distance, std::int32_t mask = LayerMask::Everything,
             CapsuleDirection2D capsuleDirection = CapsuleDirection2D::Vertical, Vector2 size = kPenguin,
             float angle = 0.0f) {
        return Physics2D::CapsuleCast(origin, size, capsuleDirection, angle, direction, distance, hits, mask);
    }
    std::array<RaycastHit2D, 20> hits;
};

// One row of the table. The collider comes from a function and not a pointer because the engine is
// replaced for each case, and the collider must be made in the new one.
struct CastCase {
    const char* name;
    std::function<Collider2D*()> build;
    Vector2 origin;
    CapsuleDirection2D capsuleDirection;
    Vector2 direction;
    float distance;
    bool hit;
    float travelled;  // expected hit distance
    Vector2 point;
    Vector2 normal;
    // Widened for the tangent case alone, where the meeting point is poorly defined.
    float near = kNear;
};

// Capsule 40 x 80: radius 20, so a vertical one reaches 40 above and below
// its centre and 20 to the sides; a horizontal one the other way round.
TEST_F(CapsuleCastTest, KnownAnswers) {
    const auto V = CapsuleDirection2D::Vertical;
    const auto H = CapsuleDirection2D::Horizontal;
    const std::vector<CastCase> cases = {
        {"box from clear space",
         [] {
             // The box top is at 50 and the capsule's lowest point 40 below its centre, so it
             // travels 200 - 40 - 50 = 110.
             return Box({0, 0}, {100, 100});
         },
         {0, 200},
         V,
         {0, -1},
         200,
         true,
         110,
         {0, 50},
         {0, 1}},
        {"box out of reach",
         [] {
             // The same scene needs a travel of 110, so a cast of 109 stops 1 short.
             return Box({0, 0}, {100, 100});
         },
         {0, 200},
         V,
         {0, -1},
         109,
         false,
         0,
         {},
         {}},
        {"box corner clipped",
         [] {
             // The lower cap's centre runs at y = 65, 15 above the corner. With radius 20 it
             // touches when it is sqrt(400 - 225) = 13.229 short of x = 100, thus at 86.771. The
             // normal is (-13.229, 15) / 20.
             return Box({150, 0}, {100, 100});
         },
         {0, 85},
         V,
         {1, 0},
         200,
         true,
         86.77124f,
         {100, 50},
         {-0.6614378f, 0.75f}},
        // A tangent meeting: within the contact tolerance, a little early.
        {"box grazed along its top",
         [] {
             // The capsule's bottom runs at 90 - 40 = 50, level with the box top, and the cap's
             // centre stands over the corner at x = 100.
             return Box({150, 0}, {100, 100});
         },
         {0, 90},
         V,
         {1, 0},
         200,
         true,
         100,
         {100, 50},
         {0, 1},
         0.25f},
        {"box passed just above",
         [] {
             // One unit higher, the bottom passes at 51 and there is no contact.
             return Box({150, 0}, {100, 100});
         },
         {0, 91},
         V,
         {1, 0},
         200,
         false,
         0,
         {},
         {}},
        {"circle end on",
         [] {
             // Lying flat, the capsule reaches 40 ahead: 200 - 30 - 40 = 130.
             return Circle({200, 0}, 30);
         },
         {0, 0},
         H,
         {1, 0},
         300,
         true,
         130,
         {170, 0},
         {-1, 0}},
        {"circle met by the capsule's top",
         [] {
             // The direction is not of unit length, yet the distance is in world units. The upper
             // cap starts at (0, 20) and must come within 20 + 20 of the circle's centre: 127.279
             // along the path, less sqrt(1600 - 200) = 37.417, gives 89.863.
             return Circle({100, 100}, 20);
         },
         {0, 0},
         V,
         {1, 1},
         300,
         true,
         89.862647f,
         {81.771243f, 91.771243f},
         {-0.9114378f, -0.4114378f}},
        {"polygon apex",
         [] {
             // The apex lies on the capsule's axis, so the sum is 200 - 40 - 50 = 110 and the
             // normal points straight up.
             return Polygon({0, 0}, {{-50, 0}, {50, 0}, {0, 50}});
         },
         {0, 200},
         V,
         {0, -1},
         200,
         true,
         110,
         {0, 50},
         {0, 1}},
        // A notch: the capsule sinks into it and meets the right slope first.
        {"concave polygon notch",
         [] {
             // At x = 10 the right slope is at y = 26.667. The lower cap's centre stops 20 /
             // 0.83205 = 24.037 above it, at 50.704, and it started at 180, so the travel is
             // 129.296.
             return Polygon({0, 0}, {{-60, 0}, {60, 0}, {60, 60}, {0, 20}, {-60, 60}});
         },
         {10, 200},
         V,
         {0, -1},
         200,
         true,
         129.29632f,
         {21.094004f, 34.062669f},
         {-0.5547002f, 0.8320503f}},
        {"edge from above",
         [] {
             return Edge({0, 0}, {{-100, 0}, {100, 0}});
         },
         {30, 200},
         V,
         {0, -1},
         300,
         true,
         160,
         {30, 0},
         {0, 1}},
        {"edge from below",
         [] {
             // The same travel as from above with the normal turned over: an edge can be hit from
             // both sides.
             return Edge({0, 0}, {{-100, 0}, {100, 0}});
         },
         {30, -200},
         V,
         {0, 1},
         300,
         true,
         160,
         {30, 0},
         {0, -1}},
        {"edge chain second segment",
         [] {
             // The slope is at y = 50 under the capsule. The cap's centre stops 20 x sqrt(2) =
             // 28.284 above it, and the capsule's centre is 20 higher still.
             return Edge({0, 0}, {{-100, 0}, {0, 0}, {100, 100}});
         },
         {50, 300},
         V,
         {0, -1},
         300,
         true,
         300 - 50 - 28.284271f - 20,
         {64.142136f, 64.142136f},
         {-0.7071068f, 0.7071068f}},
        {"capsule collider",
         [] {
             // Both capsules reach 40 along the path: 200 - 40 - 40 = 120.
             return Capsule({0, 0}, {40, 80});
         },
         {0, 200},
         V,
         {0, -1},
         300,
         true,
         120,
         {0, 40},
         {0, 1}},
        {"far out on the course",
         [] {
             // Floats near 200000 are 1/64 apart, more than kNear, so the point's x must come out
             // as exactly -200050.
             return Box({-200000, 0}, {100, 100});
         },
         {-200200, 0},
         H,
         {1, 0},
         300,
         true,
         110,
         {-200050, 0},
         {-1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StaticState::ResetAll();
        // The old engine is destroyed before the next is built. A plain assignment would construct
        // the new one while the old one still existed.
        engine.reset();
        engine = std::make_unique<Engine>();
        Collider2D* target = c.build();
        int n = Cast(c.origin, c.direction, c.distance, LayerMask::Everything, c.capsuleDirection);
        ASSERT_EQ(n, c.hit ? 1 : 0);
        if (!c.hit) continue;
        const RaycastHit2D& h = hits[0];
        EXPECT_EQ(h.collider, target);
        EXPECT_NEAR(h.distance, c.travelled, c.near);
        // The fraction is the distance divided by the cast's length, so its tolerance is divided
        // in the same way.
        EXPECT_NEAR(h.fraction, c.travelled / c.distance, c.near / c.distance);
        EXPECT_NEAR(h.point.x, c.point.x, c.near);
        EXPECT_NEAR(h.point.y, c.point.y, c.near);
        EXPECT_NEAR(h.normal.x, c.normal.x, c.near * 0.2f);
        EXPECT_NEAR(h.normal.y, c.normal.y, c.near * 0.2f);
        // The centroid is the capsule's centre at the hit. The direction is normalized because one
        // case uses (1, 1).
        Vector2 centroid = c.origin + c.direction.normalized() * c.travelled;
        EXPECT_NEAR(h.centroid.x, centroid.x, c.near);
        EXPECT_NEAR(h.centroid.y, centroid.y, c.near);
    }
}

TEST_F(CapsuleCastTest, ShapeAtTheStart) {
    // An overlap at the start is a hit whatever the direction, even with no distance to travel.
    // Mere touching is a hit only when the cast moves into the box: from x = 80 the capsule's
    // right side is at 100, exactly on the face.
    struct Case {
        const char* name;
        Vector2 origin;
        Vector2 direction;
        float distance;
        bool hit;
    };
    // Box spans x 100..200; the vertical capsule reaches 20 to each side.
    const Case cases[] = {
        {"overlapping, moving in", {110, 0}, {1, 0}, 50, true},
        {"overlapping, moving away", {110, 0}, {-1, 0}, 50, true},
        {"overlapping, not moving", {110, 0}, {1, 0}, 0, true},
        {"deep inside", {150, 0}, {0, 1}, 10, true},
        {"touching, moving in", {80, 0}, {1, 0}, 50, true},
        {"touching, moving away", {80, 0}, {-1, 0}, 50, false},
        {"touching, sliding along", {150, 90}, {1, 0}, 50, false},
        {"touching, not moving", {80, 0}, {1, 0}, 0, false},
    };
    Box({150, 0}, {100, 100});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int n = Cast(c.origin, c.direction, c.distance);
        ASSERT_EQ(n, c.hit ? 1 : 0);
        if (!c.hit) continue;
        // A shape that overlaps at the start has not travelled, so the values are exactly zero and
        // the centroid stays at the origin of the cast.
        EXPECT_EQ(hits[0].fraction, 0.0f);
        EXPECT_EQ(hits[0].distance, 0.0f);
        EXPECT_NEAR(hits[0].centroid.x, c.origin.x, 1e-4);
        EXPECT_NEAR(hits[0].normal.magnitude(), 1.0f, 1e-4);
    }
}

TEST_F(CapsuleCastTest, OverlapAtTheStartFacesTheNearestSide) {
    Box({150, 0}, {100, 100});
    // The centre is 10 inside the left face, which is the nearest, so the normal points back along
    // -x and the point lies on x = 100.
    ASSERT_EQ(Cast({110, 0}, {1, 0}, 50), 1);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4);
    EXPECT_NEAR(hits[0].point.x, 100.0f, 1e-3);
}

TEST_F(CapsuleCastTest, HitsComeNearestFirstOncePerCollider) {
    // Made out of order, so the order of creation cannot pass for the order of distance.
    std::vector<Collider2D*> byDistance(5);
    // The index sets both the x position and the slot, so the list is sorted by distance whatever
    // the order of creation.
    for (int i : {3, 0, 4, 1, 2}) byDistance[static_cast<std::size_t>(i)] = Box({100.0f + 100.0f * i, 0}, {20, 200});
    // A concave collider is several pieces but one hit.
    auto* notch = Polygon({700, 0}, {{-30, -100}, {30, -100}, {30, 100}, {0, 0}, {-30, 100}});
    // Its left side is at x = 670, beyond the last box at 500, so it belongs at the end.
    byDistance.push_back(notch);

    // Five boxes and one polygon: a second entry for another piece of the polygon would make it
    // seven.
    ASSERT_EQ(Cast({0, 0}, {1, 0}, 1000), 6);
    for (std::size_t i = 0; i < byDistance.size(); ++i) {
        EXPECT_EQ(hits[i].collider, byDistance[i]) << i;
        if (i > 0) {
            EXPECT_LT(hits[i - 1].fraction, hits[i].fraction);
        }
    }
}

TEST_F(CapsuleCastTest, SmallBufferKeepsTheNearest) {
    std::vector<Collider2D*> byDistance(6);
    // The farthest box is made first, so a buffer filled in order of creation would hold 5, 2 and
    // 0 instead of 0, 1 and 2.
    for (int i : {5, 2, 0, 4, 1, 3}) byDistance[static_cast<std::size_t>(i)] = Box({100.0f + 50.0f * i, 0}, {10, 10});
    std::array<RaycastHit2D, 3> few;
    int n = Physics2D::CapsuleCast({0, 0}, kPenguin, CapsuleDirection2D::Vertical, 0, {1, 0}, 1000, few);
    ASSERT_EQ(n, 3);
    for (std::size_t i = 0; i < few.size(); ++i) EXPECT_EQ(few[i].collider, byDistance[i]) << i;
    // An empty buffer is allowed and gives no hits.
    EXPECT_EQ(Physics2D::CapsuleCast({0, 0}, kPenguin, CapsuleDirection2D::Vertical, 0, {1, 0}, 1000, {}), 0);
}

TEST_F(CapsuleCastTest, EqualFractionsKeepTheOrderOfCreation) {
    auto* first = Box({150, 0}, {100, 100});
    auto* second = Box({150, 0}, {100, 100});
    // Both boxes overlap the capsule at the start, so both fractions are zero and distance cannot
    // decide the order.
    ASSERT_EQ(Cast({110, 0}, {1, 0}, 10), 2);
    EXPECT_EQ(hits[0].collider, first);
    EXPECT_EQ(hits[1].collider, second);
}

TEST_F(CapsuleCastTest, LayerMasks) {
    auto onLayer = [](const char* layer, float x) {
        auto* c = Box({x, 0}, {20, 200});
        // SetLayer takes a layer number, while the casts take a mask with one bit for each layer.
        c->gameObject()->SetLayer(LayerMask::NameToLayer(layer));
        return c;
    };
    auto* ground = onLayer("Ground", 100);
    auto* single = onLayer("FirstSingleCollision", 200);
    auto* penguin = onLayer("FlyingCharacter", 300);
    auto* obstacle = onLayer("Obstacle", 400);

    // The expected colliders are listed by rising x, the order in which the hits arrive.
    struct Case {
        const char* name;
        std::int32_t mask;
        std::vector<Collider2D*> expected;
    };
    const Case cases[] = {
        {"everything", LayerMask::Everything, {ground, single, penguin, obstacle}},
        {"all but the penguin's",
         LayerMask::AllExcept({"FlyingCharacter", "FirstSingleCollision"}),
         {ground, obstacle}},
        {"one layer", LayerMask::GetMask({"Obstacle"}), {obstacle}},
        {"bit of a layer number", 1 << obstacle->gameObject()->layer(), {obstacle}},
        {"nothing", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int n = Cast({0, 0}, {1, 0}, 1000, c.mask);
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(hits[static_cast<std::size_t>(i)].collider, c.expected[static_cast<std::size_t>(i)]);
    }
}

TEST_F(CapsuleCastTest, OnlyEnabledCollidersOnActiveObjectsAreHit) {
    struct Case {
        const char* name;
        // Changes the collider or its parent after a first cast has found it, so the second cast
        // must notice the change.
        std::function<void(BoxCollider2D*, GameObject* parent)> change;
        bool hit;
    };
    const Case cases[] = {
        {"as made", [](BoxCollider2D*, GameObject*) {}, true},
        {"collider disabled", [](BoxCollider2D* c, GameObject*) { c->SetEnabled(false); }, false},
        {"disabled and enabled again",
         [](BoxCollider2D* c, GameObject*) {
             c->SetEnabled(false);
             c->SetEnabled(true);
         },
         true},
        {"object inactive", [](BoxCollider2D* c, GameObject*) { c->gameObject()->SetActive(false); }, false},
        {"parent inactive", [](BoxCollider2D*, GameObject* p) { p->SetActive(false); }, false},
        {"parent back on",
         [](BoxCollider2D*, GameObject* p) {
             p->SetActive(false);
             p->SetActive(true);
         },
         true},
        {"collider destroyed at once", [](BoxCollider2D* c, GameObject*) { Object::DestroyImmediate(c); }, false},
        {"object destroyed at once", [](BoxCollider2D* c, GameObject*) { Object::DestroyImmediate(c->gameObject()); },
         false},
        {"parent destroyed at once", [](BoxCollider2D*, GameObject* p) { Object::DestroyImmediate(p); }, false},
        {"destroyed, after the frame",
         [this](BoxCollider2D* c, GameObject*) {
             Object::Destroy(c->gameObject());
             // Destroy takes effect with the frame, unlike DestroyImmediate, so one has to run
             // before the cast.
             engine->RunFrame();
         },
         false},
        {"disabled trigger",
         [](BoxCollider2D* c, GameObject*) {
             c->SetIsTrigger(true);
             c->SetEnabled(false);
         },
         false},
        {"trigger", [](BoxCollider2D* c, GameObject*) { c->SetIsTrigger(true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = Place("Course", {0, 0});
        // Some cases destroy the parent themselves. The reference then tests false, and the
        // clean-up at the end of the loop does not touch a dead object.
        Ref<GameObject> parentRef(parent);
        auto* box = Box({100, 0}, {20, 200}, parent->transform());
        ASSERT_EQ(Cast({0, 0}, {1, 0}, 1000), 1);
        c.change(box, parent);
        EXPECT_EQ(Cast({0, 0}, {1, 0}, 1000), c.hit ? 1 : 0);
        // Removes the box along with its parent, so the next case again starts with a single
        // collider in the way.
        if (parentRef) Object::DestroyImmediate(parentRef.get());
    }
}

TEST_F(CapsuleCastTest, ADestroyedHitReadsAsNull) {
    auto* box = Box({100, 0}, {20, 200});
    ASSERT_EQ(Cast({0, 0}, {1, 0}, 1000), 1);
    Object::DestroyImmediate(box->gameObject());
    // The stored hit does not keep its collider alive: once the object is destroyed, the old
    // result reads as no hit.
    EXPECT_FALSE(hits[0]);
    EXPECT_EQ(hits[0].collider, nullptr);
}

TEST_F(CapsuleCastTest, FollowsTransformsBetweenQueries) {
    auto* course = Place("Course", {0, 0});
    auto* box = Box({100, 0}, {20, 200}, course->transform());
    ASSERT_EQ(Cast({0, 0}, {1, 0}, 1000), 1);
    // The box's near face is at 90 and the capsule reaches 20 ahead: 90 - 20 = 70.
    EXPECT_NEAR(hits[0].distance, 70, kNear);

    // No frame runs between the change and the cast, so the query has to pick up the new pose by
    // itself.
    box->transform()->SetLocalPosition({300, 0, 0});
    ASSERT_EQ(Cast({0, 0}, {1, 0}, 1000), 1);
    EXPECT_NEAR(hits[0].distance, 270, kNear);

    // Moving the parent carries the child to x = 200: 200 - 10 - 20 = 170.
    course->transform()->SetPosition({-100, 0, 0});
    ASSERT_EQ(Cast({0, 0}, {1, 0}, 1000), 1);
    EXPECT_NEAR(hits[0].distance, 170, kNear);

    // The wider box stays centred at 200 and its near face moves to 90.
    box->SetSize({220, 200});
    ASSERT_EQ(Cast({0, 0}, {1, 0}, 1000), 1);
    EXPECT_NEAR(hits[0].distance, 70, kNear);

    // Moved far past the tree's margin, out of the way.
    course->transform()->SetPosition({0, 5000, 0});
    EXPECT_EQ(Cast({0, 0}, {1, 0}, 1000), 0);
}

TEST_F(CapsuleCastTest, RotatedAndScaledObjects) {
    // A parent turned a quarter about z; the child doubles its local x.
    // Local box 100 x 20 with offset (10, 0) becomes 20 wide and 200 tall in
    // the world, centred 20 above the parent.
    auto* parent = Place("Turned", {300, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    auto* box = Box({0, 0}, {100, 20}, parent->transform());
    box->transform()->SetLocalScale({2, 1, 1});
    box->SetOffset({10, 0});

    // The scale turns the width of 100 into 200 and the offset of 10 into 20, and the quarter turn
    // points both up y: 20 - 100 = -80 and 20 + 100 = 120.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.min().x, 290, 1e-3);
    EXPECT_NEAR(b.max().x, 310, 1e-3);
    EXPECT_NEAR(b.min().y, -80, 1e-3);
    EXPECT_NEAR(b.max().y, 120, 1e-3);

    ASSERT_EQ(Cast({0, 0}, {1, 0}, 1000, LayerMask::Everything, CapsuleDirection2D::Horizontal), 1);
    // The near face is at 290 and the flat capsule reaches 40 ahead.
    EXPECT_NEAR(hits[0].distance, 250, kNear);
    EXPECT_NEAR(hits[0].point.x, 290, kNear);
    EXPECT_NEAR(hits[0].point.y, 0, kNear);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4);
    // Passes above the top at y 120 + 20.
    EXPECT_EQ(Cast({0, 161}, {1, 0}, 1000), 0);
    // Two units lower, the capsule's bottom is at 119 and meets the box, whose top is at 120.
    EXPECT_EQ(Cast({0, 159}, {1, 0}, 1000), 1);
}

TEST_F(CapsuleCastTest, TurnedCastCapsule) {
    // Turned a quarter, the vertical capsule lies flat: 80 wide, 40 tall.
    Box({150, 0}, {100, 100});
    // The turned capsule reaches 40 ahead instead of 20: 100 - 40 = 60.
    ASSERT_EQ(Cast({0, 0}, {1, 0}, 200, LayerMask::Everything, CapsuleDirection2D::Vertical, kPenguin, 90), 1);
    EXPECT_NEAR(hits[0].distance, 60, kNear);
    ASSERT_EQ(Cast({0, 200}, {0, -1}, 200, LayerMask::Everything, CapsuleDirection2D::Vertical, kPenguin, 90), 0);
    // Coming down it reaches 20 below its centre: 200 - 20 - 50 = 130.
    ASSERT_EQ(Cast({150, 200}, {0, -1}, 200, LayerMask::Everything, CapsuleDirection2D::Vertical, kPenguin, 90), 1);
    EXPECT_NEAR(hits[0].distance, 130, kNear);
}

TEST_F(CapsuleCastTest, DistancesThatAreNotANumberOrNegativeOnlyFindOverlaps) {
    Box({150, 0}, {100, 100});
    // A negative or NaN distance counts as no movement, and so does a zero direction, so a box 80
    // away is not found.
    EXPECT_EQ(Cast({0, 0}, {1, 0}, -100), 0);
    EXPECT_EQ(Cast({0, 0}, {1, 0}, std::nanf("")), 0);
    EXPECT_EQ(Cast({0, 0}, {0, 0}, 500), 0);
    // The overlap at the start is still reported although both direction and distance are
    // unusable.
    EXPECT_EQ(Cast({110, 0}, {0, 0}, -1), 1);
    ASSERT_EQ(Cast({0, 0}, {1, 0}, Mathf::Infinity), 1);
    EXPECT_NEAR(hits[0].distance, 80, kNear);
    // 80 divided by infinity is zero, so here a zero fraction does not mean an overlap.
    EXPECT_EQ(hits[0].fraction, 0.0f);
}

}  // namespace
