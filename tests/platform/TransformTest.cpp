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

}  // namespace
