// The engine's own component types are known to templates.
#include "SourcePaths.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/TrailRenderer.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/resources/Template.h"
#include "platform/text/TextMesh.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class EngineComponentsTemplateTest : public testsupport::EngineTest {
protected:
    // The data path is set after the base class has set up the engine, so that "Effect" is looked
    // up among these fixtures.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/platform/resources/fixtures/engine");
    }
};

// One template carries all the components. The skeleton and the particle system must sit on the
// root itself, while the other three are searched for through the children too. Each pointer is
// asserted before use, so a missing component ends the test instead of crashing it.
TEST_F(EngineComponentsTemplateTest, AnimationAndEffectComponentsReadTheirFields) {
    GameObject* go = Instantiate("Effect");
    ASSERT_NE(go, nullptr);
    auto* skeleton = go->GetComponent<SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->AnimationName(0), "run");
    EXPECT_EQ(skeleton->timeScale, 2.0f);

    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->main.duration, 0.5f);
    // The lifetime is given as a range, so the mode has to change along with the values; the upper
    // bound is the one compared.
    EXPECT_EQ(ps->main.startLifetime.mode, ParticleSystemCurveMode::TwoConstants);
    EXPECT_EQ(ps->main.startLifetime.constantMax, 0.4f);
    EXPECT_EQ(ps->shape.shapeType, ParticleSystemShapeType::Circle);

    auto* trail = go->GetComponentInChildren<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->startWidth, 4.0f);

    auto* capsule = go->GetComponentInChildren<CapsuleCollider2D>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction(), CapsuleDirection2D::Vertical);
    EXPECT_EQ(capsule->size(), Vector2(40, 80));
    // The layer is read from the capsule's own object, not from the root.
    EXPECT_EQ(capsule->gameObject()->layer(), LayerMask::NameToLayer("FlyingCharacter"));
    auto* label = go->GetComponentInChildren<TextMesh>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "1234 m");
    // Catches trouble that the loader reported about fields not compared above.
    EXPECT_TRUE(log->messages(LogType::Error).empty());
}

}  // namespace
