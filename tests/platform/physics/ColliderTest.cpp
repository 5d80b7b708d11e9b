/*
 * Checks how colliders expose their fields, what bounds they report and when queries find them. A
 * visitor handed to Fields either collects names or writes members directly, and the test then
 * asks bounds() or Physics2D what came of it. Shape cases sit in tables, and the loops build a
 * collider for each case through the helpers of PhysicsScene.h. A collider stays in the scene
 * until it is destroyed or the test ends, which matters where later cases probe the same spot.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "PhysicsScene.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace physicstest;

namespace {

class ColliderTest : public testsupport::EngineTest {};

// Visitor that ignores the values and appends each name as it is called, so the order of the list
// is the order in which Fields visits the members.
struct FieldNames {
    std::vector<std::string> names;
    template <class T>
    void operator()(std::string_view name, T&) {
        names.emplace_back(name);
    }
};

template <class C>
std::vector<std::string> NamesOf() {
    auto* c = GameObject::Create()->AddComponent<C>();
    FieldNames v;
    c->Fields(v);
    return v.names;
}

TEST_F(ColliderTest, FieldsInDeclarationOrderWithTheirDataNames) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(NamesOf<BoxCollider2D>(), (Names{"isTrigger", "offset", "size"}));
    EXPECT_EQ(NamesOf<CircleCollider2D>(), (Names{"isTrigger", "offset", "radius"}));
    EXPECT_EQ(NamesOf<CapsuleCollider2D>(), (Names{"isTrigger", "offset", "size", "direction"}));
    EXPECT_EQ(NamesOf<PolygonCollider2D>(), (Names{"isTrigger", "offset", "points"}));
    EXPECT_EQ(NamesOf<EdgeCollider2D>(), (Names{"isTrigger", "offset", "points"}));
}

// Writes fields the way a loader does, straight into the members.
struct Writer {
    template <class T>
    void operator()(std::string_view name, T& field) {
        // Fields calls this with members of several types, so the branch is picked at compile
        // time: assigning a Vector2 value would not compile for every T. Members of other types
        // keep their values.
        if constexpr (std::is_same_v<T, Vector2>) {
            if (name == "size") field = {200, 200};
            if (name == "offset") field = {0, 100};
        } else if constexpr (std::is_same_v<T, CapsuleDirection2D>) {
            field = CapsuleDirection2D::Horizontal;
        }
    }
};

TEST_F(ColliderTest, FieldsWrittenDirectlyReshapeTheCollider) {
    auto* box = Box({0, 0}, {10, 10});
    auto* capsule = Capsule({1000, 0}, {40, 80});
    // The box still spans -5..5 on both axes here, so the probe misses; this makes the hit after
    // the write meaningful.
    EXPECT_FALSE(Physics2D::OverlapPoint({90, 190}));
    Writer w;
    box->Fields(w);
    capsule->Fields(w);
    // Size (200, 200) with offset (0, 100) spans -100..100 in x and 0..200 in y, which takes in
    // (90, 190). No setter ran, so the query must work from the members as they are now.
    EXPECT_EQ(Physics2D::OverlapPoint({90, 190}), box);
    EXPECT_EQ(capsule->direction(), CapsuleDirection2D::Horizontal);
    EXPECT_NEAR(capsule->bounds().size().x, 200, 1e-3);
    EXPECT_NEAR(capsule->bounds().center.y, 100, 1e-3);
}

struct BoundsCase {
    const char* name;
    // Builds the collider when called, so it is made inside the loop of the running test and not
    // while the table is filled.
    std::function<Collider2D*()> build;
    Vector2 min;
    Vector2 max;
};

TEST_F(ColliderTest, BoundsOfEachShapeUnderItsTransform) {
    const BoundsCase cases[] = {
        {"box with offset",
         [] {
             auto* c = Box({10, 20}, {40, 60});
             // The offset moves the centre from x = 10 to 15; half the width is 20, which gives
             // -5..35.
             c->SetOffset({5, 0});
             return c;
         },
         {-5, -10},
         {35, 50}},
        {"box turned 45 degrees",
         [] {
             auto* c = Box({0, 0}, {20, 20});
             // The bounds stay axis-aligned, so they grow to the half diagonal: 10 * sqrt(2) =
             // 14.142.
             c->transform()->SetLocalEulerAngles({0, 0, 45});
             return c;
         },
         {-14.142136f, -14.142136f},
         {14.142136f, 14.142136f}},
        {"box disabled",
         [] {
             auto* c = Box({10, 20}, {40, 60});
             // A disabled collider still reports its full bounds, the same as if it were enabled.
             c->SetEnabled(false);
             return c;
         },
         {-10, -10},
         {30, 50}},
        {"circle under uneven scale",
         [] {
             auto* c = Circle({0, 0}, 10);
             // A circle stays a circle under uneven scale and takes the larger factor: 10 * 3 = 30
             // on both axes.
             c->transform()->SetLocalScale({2, 3, 1});
             return c;
         },
         {-30, -30},
         {30, 30}},
        {"horizontal capsule turned upright",
         [] {
             auto* c = Capsule({0, 0}, {80, 40}, CapsuleDirection2D::Horizontal);
             c->transform()->SetLocalEulerAngles({0, 0, 90});
             return c;
         },
         {-20, -40},
         {20, 40}},
        {"capsule shorter than wide is a circle",
         [] {
             // The width sets the radius, 60 / 2 = 30, and the height counts as no less than the
             // width, so 40 acts as 60.
             return Capsule({0, 0}, {60, 40});
         },
         {-30, -30},
         {30, 30}},
        {"capsule under uneven scale",
         [] {
             auto* c = Capsule({0, 0}, {40, 80});
             // Unlike the circle, width and height scale apart: 40 * 0.5 = 20 and 80 * 2 = 160.
             c->transform()->SetLocalScale({0.5f, 2, 1});
             return c;
         },
         {-10, -80},
         {10, 80}},
        {"mirrored polygon",
         [] {
             auto* c = Polygon({0, 0}, {{0, 0}, {10, 0}, {0, 20}});
             // The negative scale flips x from 0..10 to -10..0, and min must still come out below
             // max.
             c->transform()->SetLocalScale({-1, 1, 1});
             return c;
         },
         {-10, 0},
         {0, 20}},
        {"edge with offset",
         [] {
             auto* c = Edge({0, 0}, {{-5, 0}, {5, 3}});
             c->SetOffset({0, 1});
             return c;
         },
         {-5, 1},
         {5, 4}},
        {"edge without points sits at its object",
         [] {
             // With no points the bounds shrink to the object's position and have no size.
             return Edge({7, 8}, {});
         },
         {7, 8},
         {7, 8}},
        {"child of a moved, scaled parent",
         [] {
             auto* parent = Place("Parent", {100, 0});
             parent->transform()->SetLocalScale({2, 2, 1});
             // The parent's scale acts on both place and size: the centre is 100 + 10 * 2 = 120
             // and the half width 5 * 2 = 10.
             return Box({10, 0}, {10, 10}, parent->transform());
         },
         {110, -10},
         {130, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bounds b = c.build()->bounds();
        EXPECT_NEAR(b.min().x, c.min.x, 1e-3);
        EXPECT_NEAR(b.min().y, c.min.y, 1e-3);
        EXPECT_NEAR(b.max().x, c.max.x, 1e-3);
        EXPECT_NEAR(b.max().y, c.max.y, 1e-3);
    }
}

TEST_F(ColliderTest, BoundsTakeTheObjectsDepth) {
    auto* c = Box({0, 0}, {10, 10});
    c->transform()->SetPosition({0, 0, 7});
    EXPECT_FLOAT_EQ(c->bounds().center.z, 7);
    // Colliders are flat, so depth moves the centre of the bounds but adds no thickness.
    EXPECT_FLOAT_EQ(c->bounds().size().z, 0);
}

TEST_F(ColliderTest, PolygonOutlinesThatNeedCleaning) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        Vector2 inside;
        Vector2 outside;
    };
    const Case cases[] = {
        {"closed with its first point again",
         {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -50}},
         {0, 0},
         {0, 60}},
        {"repeated points", {{-50, -50}, {-50, -50}, {50, -50}, {50, 50}, {50, 50}, {-50, 50}}, {0, 0}, {60, 0}},
        {"clockwise and concave", {{-60, 60}, {0, 20}, {60, 60}, {60, 0}, {-60, 0}}, {0, 10}, {0, 40}},
        {"two points make a segment", {{-50, 0}, {50, 0}}, {0, 0}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* polygon = Polygon({0, 0}, c.points);
        EXPECT_EQ(Physics2D::OverlapPoint(c.inside), polygon);
        EXPECT_EQ(Physics2D::OverlapPoint(c.outside), nullptr);
        // All cases sit at the origin, so a polygon left behind could answer the next case's
        // probes. Immediate removal is needed because no frame runs in between.
        Object::DestroyImmediate(polygon->gameObject());
    }
    auto* empty = Polygon({0, 0}, {});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    std::array<RaycastHit2D, 4> hits;
    // The cast sweeps from x = -100 to 100, right over the empty polygon, and must report no hits.
    EXPECT_EQ(Physics2D::CapsuleCast({-100, 0}, kPenguin, CapsuleDirection2D::Vertical, 0, {1, 0}, 200, hits), 0);
    EXPECT_TRUE(IsAlive(empty));
}

TEST_F(ColliderTest, QueriesStillWorkAfterTheStaticsAreReset) {
    auto* box = Box({0, 0}, {10, 10});
    StaticState::ResetAll();
    // The reset drops the collider from what queries search, although the component itself is
    // still alive.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // Switching it off and on enters it again; destroying it later is safe.
    box->SetEnabled(false);
    box->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
}

}  // namespace
