/*
 * Feeds mouse, touch and platform state into the engine, runs frames, and watches whether the
 * debug overlay's flag flips. Gestures take effect while frames run, so each case feeds input
 * first, then steps, then checks.
 */
#include "framework/CustomGUI.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class CustomGUITest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With the 0.9 to 1.0 rectangle set in Make, the active corner spans x 900 to 1000 and y
        // 450 to 500: (950, 480) is inside, (100, 100) outside.
        Screen::SetResolution(1000, 500);
    }
    CustomGUI* Make() {
        auto* gui = CustomGUI::Instance();
        gui->clicksRectMinRelativePosition = {0.9f, 0.9f};
        gui->clicksRectMaxRelativePosition = {1.0f, 1.0f};
        return gui;
    }
    // A click: down in one frame, up in the next.
    void Click(Vector2 at) {
        Input::FeedMouseMove(at);
        Input::FeedMouseButton(0, true);
        engine->RunFrame();
        Input::FeedMouseButton(0, false);
        engine->RunFrame();
    }
};

TEST_F(CustomGUITest, FiveQuickTapsInsideTheCornerToggle) {
    Make();
    for (int i = 0; i < 4; ++i) Click({950, 480});
    EXPECT_FALSE(CustomGUI::needShowDebugGui());
    Click({950, 480});
    EXPECT_TRUE(CustomGUI::needShowDebugGui());
    // The slots were emptied: one more tap does not toggle back.
    Click({950, 480});
    EXPECT_TRUE(CustomGUI::needShowDebugGui());
}

TEST_F(CustomGUITest, SlowOrOutsideTapsDoNotToggle) {
    Make();
    for (int i = 0; i < 5; ++i) {
        Click({950, 480});
        // A click takes 2 frames, so taps start 42 frames apart and the fifth comes 168 frames
        // after the first, 2.8 s at 60 frames a second.
        engine->RunFrames(40);  // five taps over about 3 s
    }
    EXPECT_FALSE(CustomGUI::needShowDebugGui());
    for (int i = 0; i < 5; ++i) Click({100, 100});
    EXPECT_FALSE(CustomGUI::needShowDebugGui());
}

TEST_F(CustomGUITest, FourFingersHeldToggleOnceAndTheOverlayRaisesItsEvent) {
    Application::SetPlatform(RuntimePlatform::Android);
    Make();
    int raised = 0;
    CustomGUI::OnDebugGUI() += Action<>([&] { ++raised; });
    for (int f = 0; f < 4; ++f) Input::FeedTouchBegin(f, {10.0f * f, 10});
    // The fingers stay down for 30 frames; a toggle repeated on each of them would end with the
    // overlay off again.
    engine->RunFrames(30);
    EXPECT_TRUE(CustomGUI::needShowDebugGui());
    EXPECT_GT(raised, 0);
    for (int f = 0; f < 4; ++f) Input::FeedTouchEnd(f, {10.0f * f, 10});
    engine->RunFrames(2);
    EXPECT_TRUE(CustomGUI::needShowDebugGui());
}

TEST_F(CustomGUITest, RightMouseButtonTogglesOffDevice) {
    Make();
    Input::FeedMouseButton(1, true);
    engine->RunFrame();
    EXPECT_TRUE(CustomGUI::needShowDebugGui());
}

TEST_F(CustomGUITest, ReleaseBuildRemovesTheOverlay) {
    Debug::SetDebugBuild(false);
    // The Ref reads as false once the object is gone, which a raw pointer could not show.
    Ref<CustomGUI> gui(CustomGUI::Instance());
    engine->RunFrame();
    EXPECT_FALSE(gui);
    Input::FeedMouseButton(1, true);
    engine->RunFrame();
    EXPECT_FALSE(CustomGUI::needShowDebugGui());
}

}  // namespace
