/*
 * Instantiates a panel from a template in the test data and checks that the stored fields and
 * references reach its cells, collider handler, tweens and controls. The panel is then laid out,
 * shown over several frames and hidden at once.
 */
#include "SourcePaths.h"
#include "guikit/control/GUIControl.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/Application.h"
#include "platform/input/BoxCollider.h"
#include "platform/resources/Template.h"
#include "platform/sprites/SpriteKit.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class LayoutTemplateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Templates are looked up under the data path, so it must be set before Instantiate.
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/guikit/data");
    }
};

// Cells, handlers, tweens and controls read their fields and references
// from a template.
TEST_F(LayoutTemplateTest, APanelFromItsTemplateLaysOutAndShows) {
    SpriteKit::SetRetina(false);
    GameObject* panel = Instantiate("LayoutPanel");
    ASSERT_NE(panel, nullptr);
    auto* layouter = panel->GetComponent<GUILayouter>();
    layouter->SetOccupiedPixels({0, 0, 300, 40});
    Transform* left = panel->transform()->Find("Left");
    Transform* right = panel->transform()->Find("Right");
    // Left is 100 wide with its centre at 50; Right takes the other 200, from 100 to 300, with its
    // centre at 200.
    EXPECT_EQ(left->localPosition().x, 50.0f);
    EXPECT_EQ(right->localPosition().x, 200.0f);
    EXPECT_EQ(left->gameObject()->GetComponent<BoxCollider>()->size, Vector3(100, 20, 1));

    auto* control = panel->GetComponent<GUIControl>();
    ASSERT_EQ(control->tweensData.size(), 1u);
    ASSERT_TRUE(control->tweensData[0].tween);
    EXPECT_EQ(control->tweensData[0].hideDurationScale, 0.5f);
    ASSERT_EQ(control->controlsData.size(), 1u);
    EXPECT_EQ(control->controlsData[0].control.get(), right->gameObject()->GetComponent<GUIControl>());
    EXPECT_NEAR(control->ShowDuration(), 0.35f, 1e-6f);

    int shown = 0;
    control->Show([&](GUIControl*) { ++shown; });
    // The show lasts 0.35 seconds, which these frames outlast; the callback must come exactly
    // once.
    engine->RunFrames(30);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(left->localScale().x, 1.0f);
    control->HideImmediately();
    // No frame has run since the call, so hiding has to reach the child control, and its Glow
    // object, immediately.
    EXPECT_FALSE(right->Find("Glow")->gameObject()->activeSelf());
}

}  // namespace
