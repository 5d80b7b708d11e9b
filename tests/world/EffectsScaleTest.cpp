/*
 * Checks how an effect's tree is enlarged by a factor, first with a factor passed in directly and
 * then with the one the component picks for itself on activation. Both tests build the effect in
 * code on an inactive root, set the fields, and compare the particle, trail and transform values
 * with the expected ones.
 */
#include "flight/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/TrailRenderer.h"
#include "platform/sprites/SpriteKit.h"
#include "screens/GUIManager.h"
#include "support/EngineTest.h"
#include "world/EffectsScale.h"

using namespace engine;

namespace {

// Needs no set-up of its own; the name groups the tests.
class EffectsScaleTest : public testsupport::EngineTest {};

// With a factor of 2, a box doubles its scale alone, a sphere its radius, a cone its radius and
// length (5 to 10), a donut its radius, arc spread and donut radius, and a rectangle its scale,
// radius and length. Speed, size, trail width, the child's local position and the root's scale
// double whatever the shape.
TEST_F(EffectsScaleTest, TheShapeKindDecidesWhatIsScaled) {
    using T = ParticleSystemShapeType;
    // Holds the values expected after scaling; a value equal to its default means the shape must
    // leave it alone.
    struct Case {
        T kind;
        Vector3 scale;
        float radius, arcSpread, donutRadius, length;
    };
    // Defaults: scale 1, radius 1, arc spread 0.5 here, donut radius 0.2, length 5.
    for (const Case c : {Case{T::Box, {2, 2, 2}, 1, 0.5f, 0.2f, 5}, Case{T::Donut, {1, 1, 1}, 2, 1, 0.4f, 5},
                         Case{T::Cone, {1, 1, 1}, 2, 0.5f, 0.2f, 10}, Case{T::Sphere, {1, 1, 1}, 2, 0.5f, 0.2f, 5},
                         Case{T::Rectangle, {2, 2, 2}, 2, 0.5f, 0.2f, 10}}) {
        SCOPED_TRACE(EnumToString(c.kind));
        GameObject* root = GameObject::Create("Fx");
        root->SetActive(false);  // no scaling by the game's multiplier at creation
        GameObject* child = GameObject::Create("Sparks");
        child->transform()->SetParent(root->transform());
        child->transform()->SetLocalPosition({3, 4, 0});
        auto* ps = child->AddComponent<ParticleSystem>();
        ps->shape.shapeType = c.kind;
        ps->shape.arcSpread = 0.5f;
        ps->main.startSpeed = 5.0f;
        auto* trail = child->AddComponent<TrailRenderer>();
        auto* scale = root->AddComponent<EffectsScale>();
        scale->isScaleOnAwake = false;
        scale->Scale(2.0f);

        EXPECT_EQ(ps->shape.scale, c.scale);
        EXPECT_FLOAT_EQ(ps->shape.radius, c.radius);
        EXPECT_FLOAT_EQ(ps->shape.arcSpread, c.arcSpread);
        EXPECT_FLOAT_EQ(ps->shape.donutRadius, c.donutRadius);
        EXPECT_FLOAT_EQ(ps->shape.length, c.length);
        EXPECT_FLOAT_EQ(ps->main.startSpeed.constant(), 10.0f);
        EXPECT_FLOAT_EQ(ps->main.startSize.constant(), 2.0f);
        EXPECT_EQ(child->transform()->localPosition(), Vector3(6, 8, 0));
        EXPECT_EQ(root->transform()->localScale(), Vector3(2, 2, 2));
        EXPECT_FLOAT_EQ(trail->startWidth, 2.0f);
    }
}

// GUI effects take the GUI's retina factor, course effects the world scale.
TEST_F(EffectsScaleTest, GUIEffectsTakeTheGUIScale) {
    struct Case {
        bool gui, retina;
        float expected;
    };
    // For the course effect the expected factor is read from the game, so the case holds for any
    // multiplier.
    const float world = GameManager::GameMultiplier();
    for (const Case c : {Case{true, false, 1.0f}, Case{true, true, 2.0f}, Case{false, false, world}}) {
        SCOPED_TRACE(testing::Message() << "gui " << c.gui << " retina " << c.retina);
        // Each case starts from an empty world, and retina is set before the effect wakes because
        // the factor is chosen then. A GUI effect's speed of 5 becomes 10 with retina and stays 5
        // without.
        testsupport::ResetWorld();
        SpriteKit::SetRetina(c.retina);
        const float m = c.expected;
        GameObject* root = GameObject::Create("Fx");
        root->SetActive(false);
        auto* ps = root->AddComponent<ParticleSystem>();
        ps->main.startSpeed = 5.0f;
        auto* scale = root->AddComponent<EffectsScale>();
        scale->isScaleOnAwake = false;
        scale->isGUIEffect = c.gui;
        root->SetActive(true);  // scales when first active

        EXPECT_EQ(root->transform()->localScale(), Vector3(m, m, m));
        EXPECT_FLOAT_EQ(ps->main.startSpeed.constant(), 5.0f * m);
    }
}

}  // namespace
