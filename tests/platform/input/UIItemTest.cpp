/*
 * Checks how touches and the mouse become down, up and click events on UI items, from the raycast
 * through a GUI camera to the handlers. Each item made by the fixture logs its events by name into
 * one list, and the tests compare that list in order. Input is fed first and takes effect when
 * frames run, while calls such as SetInputEnabled or ClearChildPresses release held items at once.
 */
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/input/UICamera.h"
#include "platform/input/UIItem.h"
#include "platform/input/UIManager.h"
#include "support/EngineTest.h"
#include "support/GuiInput.h"

using namespace engine;

namespace {

// A GUI camera over a 1000 x 500 screen where world x, y equal screen
// pixels; items are boxes in front of it, lower z nearer.
class UIItemTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1000, 500);
        auto* camObj = GameObject::Create("GuiCamera");
        camObj->transform()->SetPosition({500, 250, -100});
        // The orthographic size is half the visible height, so 250 shows 500 units on 500 pixels.
        // With the camera at (500, 250), world and screen coordinates agree.
        camObj->AddComponent<Camera>()->orthographicSize = 250;
        camObj->AddComponent<UICamera>();
    }

    // Position is the centre of the box. The handlers copy the name, because they outlive this
    // call, and are added before any a test adds, so the log entry comes first.
    UIItem* MakeItem(const std::string& name, Vector3 position, Vector2 size) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->size = {size.x, size.y, 1};
        auto* item = go->AddComponent<UIItem>();
        item->OnDown.Add([this, name] { events.push_back(name + ":down"); });
        item->OnUp.Add([this, name] { events.push_back(name + ":up"); });
        item->OnClick.Add([this, name] { events.push_back(name + ":click"); });
        return item;
    }

    void Tap(Vector2 at) {
        Input::FeedTap(0, at);
        // One frame for the press and one for the release.
        engine->RunFrames(2);
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(UIItemTest, TapGoesToTheTopmostItemAndADisabledItemBlocks) {
    struct Case {
        const char* what;
        bool topItemEnabled;
        bool topColliderEnabled;
        Events expected;
    };
    // A disabled item still takes the hit as long as its collider is on, so nothing reaches the
    // item behind it. Turning the collider off is what lets the touch through.
    const Case cases[] = {
        {"both enabled", true, true, {"top:down", "top:up", "top:click"}},
        {"top item disabled", false, true, {}},
        {"top collider disabled", false, false, {"back:down", "back:up", "back:click"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* back = MakeItem("back", {500, 250, 0}, {200, 100});
        auto* top = MakeItem("top", {550, 250, -10}, {200, 100});
        top->SetEnabled(c.topItemEnabled);
        top->GetComponent<BoxCollider>()->SetEnabled(c.topColliderEnabled);
        // Back covers x from 400 to 600 and top from 450 to 650, so 560 lies on both and 420 on
        // back alone.
        Tap({560, 260});
        EXPECT_EQ(events, c.expected);
        Tap({420, 250});  // only the back item is there
        EXPECT_EQ(events.size(), c.expected.size() + 3);
        // Both are destroyed at once, so the next case's touches cannot hit items of this one.
        Object::DestroyImmediate(back->gameObject());
        Object::DestroyImmediate(top->gameObject());
        events.clear();
    }
}

TEST_F(UIItemTest, AClickNeedsTheReleaseOverThePressedItem) {
    struct Case {
        const char* what;
        Vector2 press;
        std::vector<Vector2> moves;
        Vector2 release;
        Events expected;
    };
    // What counts is where the press began and where it ended: leaving the item on the way does
    // not spoil the click, and sliding onto it with a finger already down does not press it.
    const Case cases[] = {
        {"release outside", {500, 250}, {{900, 450}}, {900, 450}, {"item:down", "item:up"}},
        {"out and back in", {500, 250}, {{900, 450}, {510, 240}}, {510, 240}, {"item:down", "item:up", "item:click"}},
        {"press outside, release inside", {900, 450}, {{500, 250}}, {500, 250}, {}},
    };
    auto* item = MakeItem("item", {500, 250, 0}, {100, 100});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Input::FeedTouchBegin(3, c.press);
        engine->RunFrame();
        for (Vector2 m : c.moves) {
            Input::FeedTouchMove(3, m);
            // Each move gets a frame of its own; fed together they would merge, and the excursion
            // off the item would not be seen.
            engine->RunFrame();
            // In the last case the item is never pressed, so there is no touch of its own to
            // compare.
            if (item->IsPressed()) {
                EXPECT_EQ(item->touch().position, m);
            }
        }
        Input::FeedTouchEnd(3, c.release);
        engine->RunFrames(2);
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(item->IsPressed());
    }
}

TEST_F(UIItemTest, GlobalInputSwitch) {
    MakeItem("item", {500, 250, 0}, {100, 100});
    int updates = 0;
    UIManager::OnInputUpdate.Add([&] { ++updates; });

    UIManager::SetInputEnabled(false);
    Tap({500, 250});
    EXPECT_EQ(events, Events{});
    EXPECT_EQ(updates, 2);  // raised while input is off too

    UIManager::SetInputEnabled(true);
    Input::FeedTouchBegin(0, {500, 250});
    engine->RunFrame();
    // No frame runs between this call and the check, so the up event is raised inside the call
    // itself.
    UIManager::SetInputEnabled(false);  // releases the held item, no click
    EXPECT_EQ(events, (Events{"item:down", "item:up"}));
    // The finger lifts after the item was already released, and that must not add a second up
    // event.
    Input::FeedTouchEnd(0, {500, 250});
    engine->RunFrames(2);
    EXPECT_EQ(events, (Events{"item:down", "item:up"}));

    UIManager::SetInputEnabled(true);
    Tap({500, 250});
    EXPECT_EQ(events.back(), "item:click");
}

TEST_F(UIItemTest, MouseActsAsATouchAndClicksRaiseTheStaticEvent) {
    auto* item = MakeItem("item", {500, 250, 0}, {100, 100});
    item->uiSoundType = UISoundType::Button;
    std::vector<UISoundType> sounds;
    UIItem::OnStaticClick.Add([&](UISoundType s) { sounds.push_back(s); });
    // A mouse button event carries no position, so the pointer has to be moved over the item
    // first.
    Input::FeedMouseMove({490, 260});
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);
    engine->RunFrames(2);
    EXPECT_EQ(events, (Events{"item:down", "item:up", "item:click"}));
    EXPECT_EQ(sounds, std::vector<UISoundType>{UISoundType::Button});
}

TEST_F(UIItemTest, ClearChildPressesReleasesChildrenWithoutAClick) {
    auto* list = MakeItem("list", {500, 250, 0}, {400, 400});
    auto* button = MakeItem("button", {500, 250, -5}, {100, 50});
    // The button keeps its place in the world when it gets a parent, so it is still under (500,
    // 250), in front of the list.
    button->transform()->SetParent(list->transform());
    Input::FeedTouchBegin(0, {500, 250});
    // The list reaches from 300 to 700 across and from 50 to 450 up, the button from 450 to 550
    // across, so this point misses the button.
    Input::FeedTouchBegin(1, {350, 100});  // on the list itself
    engine->RunFrame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(list->IsPressed());
    UIManager::ClearChildPresses(list);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(list->IsPressed());
    Input::FeedTouchEnd(0, {500, 250});
    Input::FeedTouchEnd(1, {350, 100});
    engine->RunFrames(2);
    // The button's up comes before the list's because the clearing call raised it, before any
    // finger was lifted.
    EXPECT_EQ(events, (Events{"button:down", "list:down", "button:up", "list:up", "list:click"}));
}

// Going away deactivates the item first, which releases it without a click.
TEST_F(UIItemTest, DestroyingAPressedItemInItsHandlerReleasesIt) {
    auto* item = MakeItem("item", {500, 250, 0}, {100, 100});
    // Runs after the logging handler and destroys the item while its own event is still being
    // raised. The second frame of the tap then finds nothing to release.
    item->OnDown.Add([item] { Object::DestroyImmediate(item->gameObject()); });
    Tap({500, 250});
    EXPECT_EQ(events, (Events{"item:down", "item:up"}));
    EXPECT_EQ(UIManager::RaycastForUIItem({500, 250}), nullptr);
}

// The helpers aim through the GUI camera that shows the item: here one of
// a higher depth, zoomed and moved, that shows only the item's layer.
TEST_F(UIItemTest, HelpersTapAndDragAnItemThroughItsGuiCamera) {
    constexpr int kPopupLayer = 5;
    auto* camObj = GameObject::Create("PopupCamera");
    camObj->transform()->SetPosition({40, 20, -100});
    auto* cam = camObj->AddComponent<Camera>();
    // Half the screen height, 250 pixels, spans 25 units.
    cam->orthographicSize = 25;  // 10 pixels a unit
    cam->depth = 1;
    // The mask has one bit per layer; the item has to be moved to this layer to be seen.
    cam->cullingMask = 1 << kPopupLayer;
    camObj->AddComponent<UICamera>();

    auto* item = MakeItem("ok", {42, 21, 0}, {6, 3});
    item->gameObject()->SetLayer(kPopupLayer);
    // The item is 2 units right of the camera's centre and 1 above it, so it shows 20 and 10
    // pixels from (500, 250).
    ASSERT_EQ(testsupport::ScreenPointOf(item), (Vector2{520, 260}));

    ASSERT_TRUE(testsupport::TapItem(*engine, item));
    EXPECT_EQ(events, (Events{"ok:down", "ok:up", "ok:click"}));

    events.clear();
    // At 10 pixels a unit the item covers x from 490 to 550 and y from 245 to 275. Dragging by 100
    // ends at x = 620, off the item; the later drag by (20, 10) ends at (540, 270), still on it.
    ASSERT_TRUE(testsupport::DragItem(*engine, item, {100, 0}));  // off the item: no click
    EXPECT_EQ(events, (Events{"ok:down", "ok:up"}));
    // The last touch can still be read after the release.
    EXPECT_EQ(item->touch().position, (Vector2{620, 260}));
    events.clear();
    ASSERT_TRUE(testsupport::DragItem(*engine, item, {20, 10}, 2));  // stays on it
    EXPECT_EQ(events, (Events{"ok:down", "ok:up", "ok:click"}));

    // Out of every GUI camera's view, or without a collider, nothing is fed.
    events.clear();
    auto* far = MakeItem("far", {5000, 5000, 0}, {10, 10});
    far->gameObject()->SetLayer(kPopupLayer);
    auto* bare = GameObject::Create("bare")->AddComponent<UIItem>();
    // The helpers report false when they cannot aim, so a test can tell this from a tap that had
    // no effect.
    EXPECT_FALSE(testsupport::TapItem(*engine, far));
    EXPECT_FALSE(testsupport::TapItem(*engine, bare));
    EXPECT_EQ(events, Events{});
}

}  // namespace

TEST_F(UIItemTest, AnItemScaledToNothingCoversNoPoint) {
    // A control that hides by shrinking its parent to zero scale, in front of a real button.
    UIItem* button = MakeItem("button", {700, 300, 0}, {100, 100});
    auto* hidden = GameObject::Create("hidden");
    hidden->transform()->SetPosition({100, 400, -10});
    hidden->transform()->SetLocalScale({0, 0, 1});
    UIItem* shrunk = MakeItem("shrunk", {0, 0, 0}, {92, 96});
    // Passing false keeps the local position of zero, so the item moves to the parent at (100,
    // 400) and takes on its scale of nothing.
    shrunk->transform()->SetParent(hidden->transform(), false);
    // The points are the button's centre, the place of the shrunk item and the centre of the
    // screen.
    for (Vector2 at : {Vector2{700, 300}, Vector2{100, 400}, Vector2{500, 250}}) {
        EXPECT_NE(UIManager::RaycastForUIItem(at), shrunk) << at.x << "," << at.y;
    }
    EXPECT_EQ(UIManager::RaycastForUIItem({700, 300}), button);
    // With the scale restored the same item is hit at the same point, so the misses above came
    // from the scale and not from its position.
    hidden->transform()->SetLocalScale({1, 1, 1});
    EXPECT_EQ(UIManager::RaycastForUIItem({100, 400}), shrunk);
}
