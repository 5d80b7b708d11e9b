/*
 * Runs an overlay that draws its controls anew in each frame and checks which touches count as
 * clicks and what the draw list holds afterwards; a last test covers the listeners of the
 * component button. Touches are fed from the bottom-left and controls are placed from the
 * top-left, so the tests convert y with the screen height of 600.
 */
#include <string>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/gui/GUI.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A developer overlay: one button in the top-left corner and a label.
class Overlay : public Component {
public:
    void OnGUI() override {
        // Two buttons share one rectangle, and the one called first takes the press. Swapping
        // these lines would move the clicks to the other counter.
        if (GUI::Button({0, 0, 100, 50}, "Coins")) ++clicks;
        if (GUI::Button({0, 0, 100, 50}, "Under")) ++underClicks;  // same place: never gets the release
        GUIStyle style;
        style.fontSize = 20;
        style.fontStyle = FontStyle::Bold;
        style.alignment = TextAnchor::MiddleCenter;
        GUI::Label({100, 0, 200, 50}, "info", style);
    }
    int clicks = 0;
    int underClicks = 0;
};

class GUITest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(800, 600);
        overlay = GameObject::Create("Overlay")->AddComponent<Overlay>();
        engine->RunFrame();
    }
    // Screen input is from the bottom-left; GUI rectangles from the top-left.
    void Click(Vector2 guiDown, Vector2 guiUp) {
        // Both events are queued at once, but a touch changes phase once per frame, so the press
        // is seen in the first of the two frames and the release in the second.
        Input::FeedTouchBegin(0, {guiDown.x, 600 - guiDown.y});
        Input::FeedTouchEnd(0, {guiUp.x, 600 - guiUp.y});
        engine->RunFrames(2);
    }
    Overlay* overlay = nullptr;
};

TEST_F(GUITest, AButtonClicksWhenPressAndReleaseAreInsideIt) {
    struct Case {
        Vector2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {{50, 25}, {60, 30}, 1},
        {{50, 25}, {50, 200}, 0},   // released outside
        {{50, 200}, {50, 25}, 0},   // pressed outside
        {{50, 575}, {50, 575}, 0},  // the bottom of the screen, not the top
    };
    for (const auto& c : cases) {
        // The overlay lives through all cases, so its count starts again for each. The count of
        // the covered button is left to add up, so one check at the end covers every case.
        overlay->clicks = 0;
        Click(c.down, c.up);
        EXPECT_EQ(overlay->clicks, c.clicks) << c.down.x << "," << c.down.y;
    }
    EXPECT_EQ(overlay->underClicks, 0);
}

TEST_F(GUITest, TheDrawListHoldsThisFramesControls) {
    // Input (10, 590) is (10, 10) for the GUI, inside the button. With no release fed, the button
    // is still held when drawn.
    Input::FeedTouchBegin(0, {10, 590});
    engine->RunFrame();
    const auto& draws = GUI::drawList();
    // SetUp has already run a frame with the same three controls, so a list that was not emptied
    // between frames would be longer.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].kind, GUI::DrawCommand::Kind::Button);
    EXPECT_EQ(draws[0].text, "Coins");
    EXPECT_TRUE(draws[0].pressed);
    EXPECT_EQ(draws[2].text, "info");
    EXPECT_EQ(draws[2].style.fontStyle, FontStyle::Bold);
    EXPECT_EQ(draws[2].rect, (Rect{100, 0, 200, 50}));
}

TEST_F(GUITest, EngineUIButtonListenersAreAddedAndRemovedByIdentity) {
    struct Counter {
        int n = 0;
        void Hit() { ++n; }
    } counter;
    auto* button = GameObject::Create("Button")->AddComponent<UI::Button>();
    button->onClick.AddListener(Action<>(&counter, &Counter::Hit));
    EXPECT_TRUE(button->Press());
    // This action is a new object, yet it removes the earlier one because both name the same
    // target and method.
    button->onClick.RemoveListener(Action<>(&counter, &Counter::Hit));
    button->Press();
    EXPECT_EQ(counter.n, 1);
    button->onClick.AddListener(Action<>(&counter, &Counter::Hit));
    button->interactable = false;
    EXPECT_FALSE(button->Press());
    button->interactable = true;
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(button->Press());
    // The listener is attached again by now, so an unchanged count shows that refused presses do
    // not reach it.
    EXPECT_EQ(counter.n, 1);
}

}  // namespace
