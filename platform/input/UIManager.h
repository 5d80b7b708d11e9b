#pragma once
#include "platform/core/Event.h"
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

namespace engine {

class BoxCollider;
class Camera;
class UICamera;
class UIItem;

// Routes touches to GUI items each frame, right after input is read: a
// touch that begins on an item presses it, its end releases it, and an end
// over the same item clicks it. Then OnInputUpdate is raised, every frame,
// whether input is on or not. With no touch, the left mouse button acts as
// one (finger id kMouseFingerId).
class UIManager {
public:
    static constexpr int kMouseFingerId = Input::kMouseFingerId;

    // The GUI input switch. Switching it off releases every pressed item
    // without a click and ignores touches until it is on again.
    static bool InputEnabled();
    static void SetInputEnabled(bool enabled);
    // Set while a screen transition holds the GUI; kept for the game.
    static bool IsTransitionLocked();
    static void SetTransitionLocked(bool locked);

    // Finger travel (screen pixels) after which a press counts as a swipe.
    static float SwipeThreshold();
    static void SetSwipeThreshold(float pixels);

    // Raised once a frame after the items had their presses and releases.
    static Event<> OnInputUpdate;

    // The GUI clock: unscaled seconds of this frame, so the GUI moves while
    // the game's time is stopped.
    static float deltaTime();

    // Releases, without a click, every pressed item below `parent` in the
    // hierarchy (not `parent` itself): a drag started on a list stops the
    // buttons inside it from firing.
    static void ClearChildPresses(UIItem* parent);

    // The topmost GUI item under a screen point, or null when nothing or a
    // blocker (a collider of a disabled item or of no item) is on top.
    static UIItem* RaycastForUIItem(Vector2 screenPosition);
    // The topmost collider under a screen point through the GUI cameras.
    static BoxCollider* RaycastForCollider(Vector2 screenPosition);

    // Makes sure the routing runs each frame (GUI items and cameras call it).
    static void EnsureFrameHook();

    // Registry of GUI cameras (UICamera keeps it).
    static void AddUICamera(UICamera* camera);
    static void RemoveUICamera(UICamera* camera);
    // Releases the press an item holds, raising its release without a click.
    static void CancelPress(UIItem* item);

    // The frame step, run by the engine right after input is read.
    static void ProcessFrame();
};

}  // namespace engine
