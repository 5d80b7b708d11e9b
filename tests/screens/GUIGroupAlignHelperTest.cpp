/*
 * Measures the spacer that GUIGroupAlignHelper puts before a group of sprites so the group sits
 * centred in its content cell. Each case builds a fresh row, lets it run a few frames and reads
 * the spacer's size, which should be half the free width and never below zero.
 */
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/SpriteKit.h"
#include "screens/GUIGroupAlignHelper.h"
#include "support/EngineTest.h"

namespace {

// A 600-unit content cell with a group of quads from x 0 to a given width,
// and a spacer cell under a horizontal layouter.
class GUIGroupAlignHelperTest : public testsupport::EngineTest {
protected:
    float SpacerFor(float groupWidth) {
        engine::GameObject* root = engine::GameObject::Create("Row");
        // Kept inactive until the helper has its cells and renderers, so it does not start with
        // them unset.
        root->SetActive(false);
        auto* layouter = root->AddComponent<GUILayouter>();
        layouter->isRootLayouter = false;
        engine::GameObject* spacerObject = engine::GameObject::Create("Spacer");
        spacerObject->transform()->SetParent(root->transform(), false);
        auto* spacer = spacerObject->AddComponent<GUILayoutCell>();
        auto* content = engine::GameObject::Create("Content")->AddComponent<GUILayoutCell>();
        content->Reposition(GUILayouterType::Horizontal, {0, 0, 600, 100});
        auto* first = engine::GameObject::Create("First")->AddComponent<engine::ColorQuad>();
        first->size = {10, 10};
        // The quads are 10 wide and centred on their position, so x 5 puts the left edge at 0, and
        // groupWidth - 5 below puts the right edge at groupWidth.
        first->transform()->SetPosition({5, 0, 0});
        auto* last = engine::GameObject::Create("Last")->AddComponent<engine::ColorQuad>();
        last->size = {10, 10};
        last->transform()->SetPosition({groupWidth - 5, 0, 0});
        auto* helper = root->AddComponent<GUIGroupAlignHelper>();
        helper->contentCell = content;
        helper->groupFirstRenderer = first;
        helper->groupLastRenderer = last;
        helper->groupAlignCell = spacer;
        root->SetActive(true);
        engine->RunFrames(3);
        return spacer->SizeValue();
    }
};

TEST_F(GUIGroupAlignHelperTest, TheSpacerCentresTheGroupInItsCell) {
    const struct {
        float group;
        float spacer;
    } cases[] = {{200, 200}, {600, 0}, {900, 0}, {0 + 10, 295}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_NEAR(SpacerFor(c.group), c.spacer, 0.01f);
    }
}

TEST_F(GUIGroupAlignHelperTest, InRetinaModeTheSpacerIsHalvedBeforeTheCellDoublesIt) {
    engine::SpriteKit::SetRetina(true);
    // The result matches the normal mode: 200 is halved to 100 and the cell doubles it back.
    EXPECT_NEAR(SpacerFor(200), 200, 0.01f);
    // The mode is global, so it is switched off again for the tests that follow.
    engine::SpriteKit::SetRetina(false);
}

}  // namespace
