#include <functional>
#include <utility>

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
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "own descendant"));
}

TEST_F(TransformTest, ZeroScaleAxisDoesNotPoisonInverse) {
    auto* parent = GameObject::Create("P")->transform();
    parent->SetLocalScale({1, 1, 0});
    auto* child = GameObject::Create("C")->transform();
    child->SetParent(parent, true);
    Vector3 local = parent->InverseTransformPoint({3, 4, 5});
    EXPECT_EQ(local.z, 0.0f);
    ExpectNear(child->localScale(), {1, 1, 0});
}

TEST_F(TransformTest, EveryPlacementChangeRaisesHasChanged) {
    auto* parent = GameObject::Create("P")->transform();
    auto* t = GameObject::Create("T")->transform();
    EXPECT_TRUE(t->hasChanged);  // new objects count as changed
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
    t->RotateAround({1, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(t->position(), {1, 1, 0});
    EXPECT_NEAR(t->eulerAngles().z, 90.0f, 1e-3f);
    // Under a turned, moved parent the same world motion results.
    auto* parent = GameObject::Create("P")->transform();
    parent->SetLocalPosition({-3, 4, 0});
    parent->SetLocalEulerAngles({0, 0, 45});
    auto* c = GameObject::Create("C")->transform();
    c->SetParent(parent, false);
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
    t->RotateAround({0, 0, 0}, {0, 0, 0}, 90);
    ExpectNear(t->position(), {2, 0, 0});
    EXPECT_EQ(t->rotation(), Quaternion::identity());
    EXPECT_FALSE(t->hasChanged);
}

}  // namespace
