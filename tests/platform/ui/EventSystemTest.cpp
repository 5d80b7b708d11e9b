/*
 * Feeds touches, taps and mouse input to the UI event system and checks which buttons are clicked.
 * The fixture sets an 800 by 600 screen, makes one EventSystem and builds canvases, pictures and
 * buttons in code. Buttons from MakeButton append their names to one shared list, so its contents
 * show both what was clicked and in which order. Fed input takes effect when frames run, so a test
 * feeds, runs frames and then checks. Tests that loop over cases clear the list before each case.
 */
#include <string>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::UI;

namespace {

class EventSystemTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(800, 600);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    static Canvas* MakeCanvas(const char* name, int sortingOrder = 0) {
        auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    // A picture with its lower-left corner at `at` on its canvas (anchored
    // at the canvas's lower-left corner).
    static RawImage* Image(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = at;
        // Both anchors are one point here, so sizeDelta is the plain size; with anchors spread
        // apart it would be added to the distance between them.
        rt->sizeDelta = size;
        return go->AddComponent<RawImage>();
    }

    Button* MakeButton(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
        // The button shares its object with the picture, which gives the pointer something to hit.
        auto* button = Image(name, parent, at, size)->gameObject()->AddComponent<Button>();
        // The name is captured by value because the listener outlives this call, and the reference
        // passed in may be gone by the time of a click.
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    // Feeds a whole tap for finger 0 and returns after two frames, so the caller can check the
    // clicks at once.
    void Tap(Vector2 at) {
        Input::FeedTap(0, at);
        engine->RunFrames(2);
    }

    EventSystem* events = nullptr;
    std::vector<std::string> clicks;
};

using Clicks = std::vector<std::string>;

TEST_F(EventSystemTest, AButtonOnAScaledCanvasIsClickedAtItsPlaceOnEveryScreen) {
    // Reference 800 x 600; the button is 200 x 100 units, 20 units in from
    // the lower-right corner, so its centre is 120 and 70 units from it.
    struct Case {
        int width, height;
        float match;
        Vector2 centre;    // where it is on the screen, worked out by hand
        Vector2 justLeft;  // just off its left edge
    };
    // Worked for 1600 x 600 matched on the width: the scale is 1600 / 800 = 2, so the centre is at
    // 1600 - 240 = 1360 and 140. The left edge is 220 units from the right, at 1600 - 440 = 1160,
    // and 1158 is just outside. Halfway the scale is the geometric mean of 2 and 1, the square
    // root of 2, and the centre is at 1600 - 120 x 1.414 = 1430.3.
    const Case cases[] = {
        {800, 600, 0, {680, 70}, {578, 70}},
        {1600, 1200, 0, {1360, 140}, {1158, 140}},
        {400, 300, 0, {340, 35}, {289, 35}},
        {1600, 600, 0, {1360, 140}, {1158, 140}},      // matched on the width: 2 pixels a unit
        {1600, 600, 1, {1480, 70}, {1378, 70}},        // matched on the height: 1 pixel a unit
        {1600, 600, 0.5f, {1430.3f, 99}, {1287, 99}},  // halfway: about 1.414
    };
    auto* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    auto* button = MakeButton("Ok", canvas->transform(), {0, 0}, {200, 100});
    auto* rt = button->GetComponent<RectTransform>();
    // Anchors and pivot move to the lower-right corner, so the offset is measured from there: the
    // right edge sits 20 units in and the centre 20 + 100 = 120 units in.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 0};
    rt->anchoredPosition = {-20, 20};

    // One canvas serves all the cases, so the layout must follow a change of screen size or match
    // made after it was built.
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        scaler->matchWidthOrHeight = c.match;
        clicks.clear();
        // The miss comes first and must leave the list empty, so one clear per case is enough for
        // both checks.
        Tap(c.justLeft);
        EXPECT_EQ(clicks, Clicks{}) << c.width << "x" << c.height << " match " << c.match;
        Tap(c.centre);
        EXPECT_EQ(clicks, Clicks{"Ok"}) << c.width << "x" << c.height << " match " << c.match;
    }
}

TEST_F(EventSystemTest, TheClickGoesToTheTopmostElement) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer, so an arrangement works on the
        // objects handed to it.
        void (*arrange)(Canvas* first, Canvas* second, RawImage* secondsCover);
        Clicks expected;
    };
    const Case cases[] = {
        {"the canvas enabled later is on top", [](Canvas*, Canvas*, RawImage*) {}, {"B"}},
        {"a higher sorting order wins over enabling order",
         [](Canvas* first, Canvas*, RawImage*) { first->sortingOrder = 1; },
         {"A"}},
        {"an inactive canvas takes nothing",
         [](Canvas*, Canvas* second, RawImage*) { second->gameObject()->SetActive(false); },
         {"A"}},
        {"a picture over the button swallows the press",
         [](Canvas*, Canvas*, RawImage* cover) { cover->gameObject()->SetActive(true); },
         {}},
        {"a picture that takes no pointer lets it through",
         [](Canvas*, Canvas*, RawImage* cover) {
             cover->gameObject()->SetActive(true);
             cover->raycastTarget = false;
         },
         {"B"}},
    };
    for (const Case& c : cases) {
        auto* first = MakeCanvas("First");
        auto* second = MakeCanvas("Second");
        // A covers 100 to 300 by 100 to 200 and B covers 150 to 350 by 120 to 220. The tap at
        // (200, 150) is inside both, so the order of the canvases decides who gets it.
        MakeButton("A", first->transform(), {100, 100}, {200, 100});
        MakeButton("B", second->transform(), {150, 120}, {200, 100});
        RawImage* cover = Image("Cover", second->transform(), {0, 0}, {800, 600});  // after B: on top of it
        // Hidden by default, so the cover matters just in the cases that switch it on.
        cover->gameObject()->SetActive(false);
        c.arrange(first, second, cover);
        clicks.clear();
        Tap({200, 150});
        EXPECT_EQ(clicks, c.expected) << c.what;
        Object::Destroy(first->gameObject());
        Object::Destroy(second->gameObject());
        // Destroy takes effect at the end of a frame. Without this frame the old canvases would
        // still be there when the next case builds its own.
        engine->RunFrame();
    }
}

TEST_F(EventSystemTest, ChildrenAndLaterSiblingsAreOnTopAndALabelPassesToItsButton) {
    auto* canvas = MakeCanvas("Canvas");
    auto* back = MakeButton("Back", canvas->transform(), {0, 0}, {400, 400});
    auto* front = MakeButton("Front", canvas->transform(), {100, 100}, {100, 100});
    auto* child = MakeButton("Child", back->transform(), {300, 300}, {50, 50});  // inside Back, drawn after it
    auto* label = GameObject::Create("Label");
    label->transform()->SetParent(front->transform(), false);
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->anchorMin = {0, 0};
    // Anchors at opposite corners with no extra size stretch the label over the whole of Front.
    // The label has no button of its own, so the click has to go to the parent's.
    labelRect->anchorMax = {1, 1};
    labelRect->sizeDelta = {0, 0};
    label->AddComponent<Text>()->SetText("Go");
    (void)child;

    Tap({150, 150});  // the label over Front
    Tap({320, 320});  // Child over Back
    Tap({50, 50});    // Back alone
    EXPECT_EQ(clicks, (Clicks{"Front", "Child", "Back"}));
}

TEST_F(EventSystemTest, PressReleaseAndClickFollowThePointer) {
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeButton("Ok", canvas->transform(), {100, 100}, {100, 100});
    struct Case {
        const char* what;
        Vector2 down, up;
        bool interactable;
        Clicks expected;
    };
    // The button covers 100 to 200 on both axes, so (190, 110) is still on it near a corner while
    // (250, 150) is off its right side.
    const Case cases[] = {
        {"pressed and released on it", {150, 150}, {190, 110}, true, {"Ok"}},
        {"released off it", {150, 150}, {250, 150}, true, {}},
        {"pressed off it", {250, 150}, {150, 150}, true, {}},
        {"not interactable", {150, 150}, {150, 150}, false, {}},
    };
    for (const Case& c : cases) {
        button->interactable = c.interactable;
        clicks.clear();
        Input::FeedTouchBegin(0, c.down);
        engine->RunFrame();
        // Here down.x < 200 stands for "pressed on the button", since the cases press at x 150 or
        // 250 and always at y 150.
        EXPECT_EQ(button->IsPressed(), c.interactable && c.down.x < 200) << c.what;
        Input::FeedTouchEnd(0, c.up);
        engine->RunFrame();
        // The pressed state ends with the touch even when the finger lifts somewhere else.
        EXPECT_FALSE(button->IsPressed()) << c.what;
        EXPECT_EQ(clicks, c.expected) << c.what;
    }

    // The mouse stands in when nothing touches.
    button->interactable = true;
    clicks.clear();
    Input::FeedMouseMove({120, 120});
    Input::FeedMouseButton(0, true);
    // Down and up are fed with no frame between them, and the pair must still count as one click.
    Input::FeedMouseButton(0, false);
    engine->RunFrames(2);
    EXPECT_EQ(clicks, Clicks{"Ok"});
}

TEST_F(EventSystemTest, APanelClosesWhileTheGameGUIIsLocked) {
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = Image("Panel", canvas->transform(), {0, 0}, {800, 600});
    auto* close = MakeButton("Close", panel->transform(), {700, 500}, {80, 80});
    // This listener is added after the fixture's own, and it hides the panel, with the clicked
    // button inside it, while the click is being delivered.
    close->onClick.AddListener([panel] { panel->gameObject()->SetActive(false); });

    // This lock must not stop canvas clicks, and the click must not lift the lock, as the last
    // check shows.
    UIManager::SetInputEnabled(false);
    Tap({740, 540});
    EXPECT_EQ(clicks, Clicks{"Close"});
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(UIManager::InputEnabled());
}

TEST_F(EventSystemTest, WithoutAnEventSystemNothingIsClickedAndAHeldPressEndsWithoutOne) {
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeButton("Ok", canvas->transform(), {100, 100}, {100, 100});
    EXPECT_EQ(EventSystem::current(), events);

    Input::FeedTouchBegin(0, {150, 150});
    engine->RunFrame();
    EXPECT_TRUE(button->IsPressed());
    events->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    // No frame has run since the event system was switched off, so the press is released by the
    // deactivation itself.
    EXPECT_FALSE(button->IsPressed());
    Input::FeedTouchEnd(0, {150, 150});
    engine->RunFrames(2);
    Tap({150, 150});
    EXPECT_EQ(clicks, Clicks{});

    // Once active again the event system takes new taps, and the list shows that the earlier ones
    // are not replayed.
    events->gameObject()->SetActive(true);
    Tap({150, 150});
    EXPECT_EQ(clicks, Clicks{"Ok"});
}

TEST_F(EventSystemTest, AButtonDestroyedByItsPressIsReleasedSafely) {
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeButton("Ok", canvas->transform(), {100, 100}, {100, 100});
    Input::FeedTouchBegin(0, {150, 150});
    engine->RunFrame();
    // DestroyImmediate removes the button at once, while the finger is still down, so the release
    // arrives for an object that no longer exists.
    Object::DestroyImmediate(button->gameObject());
    Input::FeedTouchEnd(0, {150, 150});
    engine->RunFrames(2);
    EXPECT_EQ(clicks, Clicks{});
    // The count of held presses must return to zero even though the pressed button never saw its
    // release; a leftover press would show here.
    EXPECT_EQ(EventSystem::pressCount(), 0);
}

}  // namespace
