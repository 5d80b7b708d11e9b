#include <gtest/gtest.h>

#include <array>

#include "platform/physics/Physics2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
class CapsuleCastTest : public testsupport::EngineTest {};

TEST_F(CapsuleCastTest, Smoke) {
    auto* go = GameObject::Create("box");
    go->transform()->SetPosition({150, 0, 0});
    go->AddComponent<BoxCollider2D>()->SetSize({100, 100});
    std::array<RaycastHit2D, 20> hits;
    int n = Physics2D::CapsuleCast({0, 0}, {40, 80}, CapsuleDirection2D::Vertical, 0, {1, 0}, 200, hits);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(hits[0].distance, 80, 1e-3);
}
}  // namespace
