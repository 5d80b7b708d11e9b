/*
 * Checks how transforms turn local placement into world placement and back through a chain of
 * parents, each level applying scale, then rotation, then translation. Simple cases are compared
 * within a small tolerance with values worked out by hand. The longer tests build a reference
 * result of their own, level by level, and compare it exactly with what the transform returns, so
 * that skipped plain levels, batch conversion and kept world values must not alter the outcome.
 * hasChanged is checked apart, as the flag that placement setters raise and reads leave alone.
 */
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/TransformPoints.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TransformTest : public testsupport::EngineTest {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPointsThroughParentRotationAndScale) {
    auto* parent = GameObject::Create("P")->transform();
    auto* child = GameObject::Create("C")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    child->SetParent(parent, false);
    // Scale comes first: (1,0,0) becomes (2,0,0), the 90 degree turn makes it (0,2,0), and the
    // parent's position brings it to (10,2,0). The inverse below undoes these steps in the
    // opposite order.
    child->SetLocalPosition({1, 0, 0});
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(parent->InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    child->SetPosition({0, 0, 0});
    ExpectNear(child->position(), {0, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 1});
}

TEST_F(TransformTest, ReparentKeepsOrDropsWorldPlacement) {
    auto* parent = GameObject::Create("P")->transform();
    parent->SetLocalPosition({5, 5, 0});
    auto* a = GameObject::Create("A")->transform();
    auto* b = GameObject::Create("B")->transform();
    a->SetLocalPosition({1, 1, 0});
    b->SetLocalPosition({1, 1, 0});
    // Passing true keeps the world place, so a's local position becomes (1,1) - (5,5) = (-4,-4).
    // Passing false keeps the local one, so b moves to (5,5) + (1,1) = (6,6).
    a->SetParent(parent, true);
    b->SetParent(parent, false);
    ExpectNear(a->position(), {1, 1, 0});
    ExpectNear(a->localPosition(), {-4, -4, 0});
    ExpectNear(b->position(), {6, 6, 0});
    EXPECT_EQ(parent->childCount(), 2);
    b->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    // Refused: a cycle.
    parent->SetParent(a);
    // a is already a child of parent, so the link would close a loop and a walk up to the root
    // would never end; parent stays a root.
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "own descendant"));
}

TEST_F(TransformTest, ZeroScaleAxisDoesNotPoisonInverse) {
    auto* parent = GameObject::Create("P")->transform();
    // Undoing this scale would divide z by 0 and give infinity or NaN, which then spreads through
    // later maths. Such an axis yields 0 instead, both for the point's z of 5 and for the child's
    // local scale when it is kept in place.
    parent->SetLocalScale({1, 1, 0});
    auto* child = GameObject::Create("C")->transform();
    child->SetParent(parent, true);
    Vector3 local = parent->InverseTransformPoint({3, 4, 5});
    EXPECT_EQ(local.z, 0.0f);
    ExpectNear(child->localScale(), {1, 1, 0});
}

// Plain levels (no turn, unit scale) are skipped on the way down: the
// vector must come out bit for bit as the whole working-out gives it, the
// sign of a zero included.
TEST_F(TransformTest, InverseVectorSkipsPlainLevelsWithTheSameValues) {
    auto* top = GameObject::Create("Top")->transform();
    auto* turned = GameObject::Create("Turned")->transform();
    auto* plain = GameObject::Create("Plain")->transform();
    auto* flat = GameObject::Create("Flat")->transform();
    // top and plain only have a position, which a direction vector ignores, so both count as plain
    // levels; turned and flat do not. Plain levels thus stand at the root and between two working
    // ones.
    top->SetLocalPosition({3, -1, 0});
    turned->SetParent(top, false);
    turned->SetLocalEulerAngles({0, 0, 37});
    turned->SetLocalScale({2, 0.5f, 1});
    plain->SetParent(turned, false);
    plain->SetLocalPosition({4, 4, 0});
    flat->SetParent(plain, false);
    flat->SetLocalScale({1, 1, 0});
    // The reference collects the levels root first, since going from world to local has to undo
    // the outermost placement before the inner ones.
    auto longWay = [](const Transform* t, Vector3 v) {
        std::vector<const Transform*> chain;
        for (; t; t = t->parent()) chain.insert(chain.begin(), t);
        for (const Transform* level : chain) {
            // A turn of no axis left the vector alone before the skip, too.
            const Quaternion q = level->localRotation();
            // Multiplying by an identity rotation can turn -0 into +0, which the bit comparison
            // would report.
            if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) v = Quaternion::Inverse(q) * v;
            const Vector3 s = level->localScale();
            v = {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
        }
        return v;
    };
    // Comparing the bit patterns tells -0 from +0, which == treats as equal.
    auto bits = [](Vector3 v) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                          std::bit_cast<std::uint32_t>(v.z)};
    };
    for (const Transform* t : {top, turned, plain, flat}) {
        for (Vector3 v : {Vector3(1, 2, 3), Vector3(-0.0f, 0.0f, -0.0f), Vector3(-5.5f, 1e-30f, 7)}) {
            EXPECT_EQ(bits(t->InverseTransformVector(v)), bits(longWay(t, v))) << t->gameObject()->name();
        }
    }
    // The position (3,-1,0) must not be subtracted from a vector, and the leading -0 must survive.
    EXPECT_EQ(bits(top->InverseTransformVector({-0.0f, 1, 2})), bits(Vector3(-0.0f, 1, 2)));
}

// Points and vectors through a chain deeper than the walks' buffer, mixed
// levels (turned, scaled, plain, flat): bit for bit what the level-by-level
// recursion gives, and a point's round trip comes back.
TEST_F(TransformTest, DeepChainsGiveTheLevelByLevelValues) {
    std::vector<Transform*> chain;
    // The moduli mix the levels: 0 has only a position, 1 is turned by 11 degrees, 2 is scaled,
    // and 17 is both, as 17 % 4 is 1 and 17 % 5 is 2.
    for (int i = 0; i < 40; ++i) {
        auto* t = GameObject::Create("L" + std::to_string(i))->transform();
        if (!chain.empty()) t->SetParent(chain.back(), false);
        t->SetLocalPosition({0.5f * static_cast<float>(i % 3), -0.25f, 0.0f});
        if (i % 4 == 1) t->SetLocalEulerAngles({0, 0, 10.0f + static_cast<float>(i)});
        if (i % 5 == 2) t->SetLocalScale({1.25f, 0.8f, 1.0f});
        // This has to follow the scale above, because 37 % 5 is 2 as well and the later call wins.
        // From here down z is flattened.
        if (i == 37) t->SetLocalScale({1, 1, 0});
        chain.push_back(t);
    }
    auto turn = [](Quaternion q, Vector3 v) { return q.x != 0.0f || q.y != 0.0f || q.z != 0.0f ? q * v : v; };
    // Local to world: scale, turn, add the position, then hand the result to the parent. The type
    // is std::function, not auto, because the lambda calls itself by name.
    std::function<Vector3(const Transform*, Vector3)> up = [&](const Transform* t, Vector3 p) {
        p = t->localPosition() + turn(t->localRotation(), Vector3::Scale(t->localScale(), p));
        return t->parent() ? up(t->parent(), p) : p;
    };
    // World to local runs the other way: the recursion reaches the root first, and each level then
    // subtracts its position, undoes its turn and divides by its scale. With point false the
    // subtraction is left out, as a direction has no place.
    std::function<Vector3(const Transform*, Vector3, bool)> down = [&](const Transform* t, Vector3 v, bool point) {
        if (t->parent()) v = down(t->parent(), v, point);
        if (point) v = v - t->localPosition();
        v = turn(Quaternion::Inverse(t->localRotation()), v);
        const Vector3 s = t->localScale();
        return Vector3{s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
    };
    auto bits = [](Vector3 v) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                          std::bit_cast<std::uint32_t>(v.z)};
    };
    const Vector3 p{1.5f, -2.0f, 0.25f};
    // Index d means a chain of d + 1 levels. 31 gives 32 levels and the next two go just past
    // that, 36 is the last level above the flat one and 39 lies below it.
    for (int depth : {0, 5, 31, 32, 33, 36, 39}) {
        const Transform* t = chain[static_cast<std::size_t>(depth)];
        EXPECT_EQ(bits(t->TransformPoint(p)), bits(up(t, p))) << depth;
        EXPECT_EQ(bits(t->InverseTransformPoint(p)), bits(down(t, p, true))) << depth;
        EXPECT_EQ(bits(t->InverseTransformVector(p)), bits(down(t, p, false))) << depth;
        // From level 37 on the zero z scale has lost z, so only shallower points can make the
        // round trip.
        if (depth < 37) ExpectNear(t->InverseTransformPoint(t->TransformPoint(p)), p);
    }
}

TEST_F(TransformTest, EveryPlacementChangeRaisesHasChanged) {
    auto* parent = GameObject::Create("P")->transform();
    auto* t = GameObject::Create("T")->transform();
    EXPECT_TRUE(t->hasChanged);  // new objects count as changed
    // The entries run in order on the same t, so each starts from the placement left by the one
    // before: unparent, for instance, relies on the parent entry having run.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"local position",
         [&] {
             t->SetLocalPosition({1, 2, 0});
         }},
        {"position",
         [&] {
             t->SetPosition({3, 2, 0});
         }},
        {"translate",
         [&] {
             t->Translate({1, 0, 0});
         }},
        {"local rotation", [&] { t->SetLocalRotation(Quaternion::Euler(0, 0, 10)); }},
        {"local euler",
         [&] {
             t->SetLocalEulerAngles({0, 0, 20});
         }},
        {"rotation", [&] { t->SetRotation(Quaternion::Euler(0, 0, 30)); }},
        {"euler",
         [&] {
             t->SetEulerAngles({0, 0, 40});
         }},
        {"local scale",
         [&] {
             t->SetLocalScale({2, 2, 1});
         }},
        {"parent", [&] { t->SetParent(parent, false); }},
        {"unparent", [&] { t->SetParent(nullptr, true); }},
        {"rotate around",
         [&] {
             t->RotateAround({0, 0, 0}, {0, 0, 1}, 15);
         }},
    };
    for (auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Cleared each time, or a flag left by the previous entry would hide a setter that raises
        // nothing.
        t->hasChanged = false;
        change();
        EXPECT_TRUE(t->hasChanged);
    }
    t->hasChanged = false;
    (void)t->position();
    t->SetSiblingIndex(0);
    EXPECT_FALSE(t->hasChanged);
}

TEST_F(TransformTest, RotateAroundSwingsPositionAndTurnsRotation) {
    auto* t = GameObject::Create("T")->transform();
    t->SetPosition({2, 0, 0});
    // The offset from the pivot, (1,0,0), turns to (0,1,0), so t ends at (1,1,0) and its own
    // rotation gains the same 90 degrees.
    t->RotateAround({1, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(t->position(), {1, 1, 0});
    EXPECT_NEAR(t->eulerAngles().z, 90.0f, 1e-3f);
    // Under a turned, moved parent the same world motion results.
    auto* parent = GameObject::Create("P")->transform();
    parent->SetLocalPosition({-3, 4, 0});
    parent->SetLocalEulerAngles({0, 0, 45});
    auto* c = GameObject::Create("C")->transform();
    c->SetParent(parent, false);
    // Placed in world terms after parenting, so the parent's 45 degree turn does not shift the
    // start. The offset (1,0,0) then turns by -90 to (0,-1,0), giving (1,-1,0) and an angle read
    // as 270.
    c->SetPosition({2, 0, 0});
    c->SetRotation(Quaternion::identity());
    c->RotateAround({1, 0, 0}, {0, 0, 2}, -90);  // axis length does not matter
    ExpectNear(c->position(), {1, -1, 0});
    EXPECT_NEAR(c->eulerAngles().z, 270.0f, 1e-3f);
    // A point on the axis only turns.
    t->RotateAround(t->position(), {0, 0, 1}, 90);
    ExpectNear(t->position(), {1, 1, 0});
    EXPECT_NEAR(t->eulerAngles().z, 180.0f, 1e-3f);
}

TEST_F(TransformTest, RotateAroundAZeroAxisLeavesTheTransform) {
    auto* t = GameObject::Create("T")->transform();
    t->SetPosition({2, 0, 0});
    t->hasChanged = false;
    // A zero axis gives no direction to turn about, so the call changes nothing and leaves even
    // the flag alone.
    t->RotateAround({0, 0, 0}, {0, 0, 0}, 90);
    ExpectNear(t->position(), {2, 0, 0});
    EXPECT_EQ(t->rotation(), Quaternion::identity());
    EXPECT_FALSE(t->hasChanged);
}

// A world position read once is kept; every change up the chain, of any
// kind, must give the value the chain gives afresh, bit for bit (and the
// corners turned at once the values of one at a time).
TEST_F(TransformTest, KeptWorldPositionAndRotationFollowEveryChangeUpTheChain) {
    auto* root = GameObject::Create("Root")->transform();
    auto* mid = GameObject::Create("Mid")->transform();
    auto* leaf = GameObject::Create("Leaf")->transform();
    auto* other = GameObject::Create("Other")->transform();
    other->SetLocalPosition({-7.25f, 3.5f, 0});
    other->SetLocalEulerAngles({0, 0, 33});
    mid->SetParent(root, false);
    leaf->SetParent(mid, false);
    root->SetLocalPosition({10.1f, -2.3f, 0});
    mid->SetLocalPosition({0.7f, 1.9f, 0});
    leaf->SetLocalPosition({3.3f, 0.2f, 0});
    auto fresh = [&] {
        return leaf->parent() ? leaf->parent()->TransformPoint(leaf->localPosition()) : leaf->localPosition();
    };
    // Parent's world rotation times the local one, from the root down.
    auto freshRotation = [&] {
        std::vector<const Transform*> chain;
        for (const Transform* t = leaf; t; t = t->parent()) chain.push_back(t);
        Quaternion q = chain.back()->localRotation();
        // chain holds leaf first, so q starts from the last entry. With three levels i takes 1 and
        // then 0, multiplying mid's and then leaf's rotation on the right.
        for (std::size_t i = chain.size() - 1; i-- > 0;) q = q * chain[i]->localRotation();
        return q;
    };
    // Each entry builds on the hierarchy the earlier ones left. While mid is under other, a move
    // of other must reach leaf; by the last entry leaf hangs directly under root, so
    // DetachChildren makes it a root itself.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"root moved",
         [&] {
             root->SetLocalPosition({-4.4f, 8.8f, 0});
         }},
        {"root turned",
         [&] {
             root->SetLocalEulerAngles({0, 0, 17});
         }},
        {"root scaled",
         [&] {
             root->SetLocalScale({1.5f, 0.5f, 1});
         }},
        {"mid moved",
         [&] {
             mid->Translate({0.3f, -0.1f, 0});
         }},
        {"mid turned",
         [&] {
             mid->SetLocalRotation(Quaternion::Euler({0, 0, -61}));
         }},
        {"leaf moved",
         [&] {
             leaf->SetLocalPosition({-1.1f, 2.2f, 0});
         }},
        {"leaf placed in the world",
         [&] {
             leaf->SetPosition({5, 5, 0});
         }},
        {"mid under another parent", [&] { mid->SetParent(other, false); }},
        {"the other parent moved",
         [&] {
             other->SetLocalPosition({1, 2, 0});
         }},
        {"mid back under the root, kept in place", [&] { mid->SetParent(root, true); }},
        {"leaf turned round a point",
         [&] {
             leaf->RotateAround({1, 1, 0}, {0, 0, 1}, 40);
         }},
        {"mid left alone", [&] { mid->SetParent(nullptr, false); }},
        {"leaf straight under the root", [&] { leaf->SetParent(root, false); }},
        {"leaf's parent left", [&] { root->DetachChildren(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        (void)leaf->position();  // kept before the change
        (void)leaf->rotation();
        change();
        const Quaternion turned = freshRotation(), gotTurn = leaf->rotation();
        EXPECT_EQ(gotTurn.x, turned.x);
        EXPECT_EQ(gotTurn.y, turned.y);
        EXPECT_EQ(gotTurn.z, turned.z);
        EXPECT_EQ(gotTurn.w, turned.w);
        const Vector3 expected = fresh();
        const Vector3 got = leaf->position();
        EXPECT_EQ(got.x, expected.x);
        EXPECT_EQ(got.y, expected.y);
        EXPECT_EQ(got.z, expected.z);
        EXPECT_EQ(leaf->position(), got) << "a second read gives the same";
        // Corners through the chain at once, each as TransformPoint gives it.
        Vector3 corners[3] = {{-1.5f, 2.25f, 0}, {0.1f, 0.2f, 0.3f}, {9, -9, 0}};
        // Taken before the batch call, which writes its results over corners.
        const Vector3 one[3] = {leaf->TransformPoint(corners[0]), leaf->TransformPoint(corners[1]),
                                leaf->TransformPoint(corners[2])};
        TransformPoints(*leaf, corners, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(corners[i].x, one[i].x);
            EXPECT_EQ(corners[i].y, one[i].y);
            EXPECT_EQ(corners[i].z, one[i].z);
        }
    }
}

}  // namespace
