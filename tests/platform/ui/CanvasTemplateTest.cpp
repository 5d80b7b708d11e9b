/*
 * Loads a canvas from a template in the test data folder and follows it from layout to click. The
 * scaler's factor is checked first, then the button's rectangle on the screen, and last a tap
 * inside that rectangle must reach the button's listener.
 */
#include "SourcePaths.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::UI;

namespace {

class CanvasTemplateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/ui/data");
    }
};

TEST_F(CanvasTemplateTest, ACanvasMadeFromATemplateIsLaidOutAndClicked) {
    Screen::SetResolution(1200, 600);  // twice the reference height: 2 pixels a unit
    GameObject* root = Instantiate("TestCanvas");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log->messages(LogType::Error).empty());
    auto* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 5);
    auto* scaler = root->GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referenceResolution, (Vector2{400, 300}));
    EXPECT_EQ(canvas->scaleFactor(), 2.0f);
    // The test makes no event system itself, yet the tap below needs a current one.
    EXPECT_NE(EventSystem::current(), nullptr);

    auto* close = root->transform()->Find("Close")->gameObject();
    // At 2 pixels a unit this is a 50 by 30 unit button whose right and top edges lie 20 pixels,
    // or 10 units, inside the 1200 by 600 screen. Its centre, (1130, 550), is tapped below.
    EXPECT_EQ(close->GetComponent<RectTransform>()->screenRect(), (Rect{1080, 520, 100, 60}));
    auto* label = close->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->text(), "X");
    EXPECT_FALSE(label->raycastTarget);

    int clicks = 0;
    close->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    Input::FeedTap(0, {1130, 550});
    engine->RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
