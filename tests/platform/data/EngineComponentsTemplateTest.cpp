// The engine's own component types are known to templates.
#include "platform/anim/SkeletonAnimation.h"
#include "platform/data/Template.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/TrailRenderer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class EngineComponentsTemplateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to follow the base SetUp and precede Instantiate, which finds the "Effect" template
        // by name under this path.
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/platform/data/fixtures/engine");
    }
};

TEST_F(EngineComponentsTemplateTest, AnimationAndEffectComponentsReadTheirFields) {
    GameObject* go = Instantiate("Effect");
    // Asserted, not just expected, since the lines below dereference the result; the same holds
    // for each component fetched.
    ASSERT_NE(go, nullptr);
    auto* skeleton = go->GetComponent<SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->AnimationName(0), "run");
    EXPECT_EQ(skeleton->timeScale, 2.0f);

    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->main.duration, 0.5f);
    // In this mode the lifetime is a range, and constantMax is its upper end.
    EXPECT_EQ(ps->main.startLifetime.mode, ParticleSystemCurveMode::TwoConstants);
    EXPECT_EQ(ps->main.startLifetime.constantMax, 0.4f);
    EXPECT_EQ(ps->shape.shapeType, ParticleSystemShapeType::Circle);

    auto* trail = go->GetComponentInChildren<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->startWidth, 4.0f);
    // Wrong fields could leave defaults behind unnoticed, so the test also requires that loading
    // logged no errors.
    EXPECT_TRUE(log->messages(LogType::Error).empty());
}

}  // namespace
