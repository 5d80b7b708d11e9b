#pragma once
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
const char* ToString(TouchPhase phase);

// Positions are screen pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class DeviceOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};
const char* ToString(DeviceOrientation orientation);

// Touches, mouse and keys as they stand this frame. A window back end or a
// script feeds events (the Feed functions); they are applied at the start of
// the next frame, in order. An event that would change a finger, the mouse
// or a key a second time within one frame (a press and its release) waits
// for the following frame, with the later events of that finger, mouse or
// key; so every press is seen as Began before it is Ended.
class Input {
public:
    static int touchCount();
    // The touch at an index of this frame's list; a default touch when out
    // of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }

    // This frame's touches; with none, the left mouse button as a touch of
    // finger kMouseFingerId while it is held or going up. For the GUIs.
    static constexpr int kMouseFingerId = -1;
    static void CollectPointers(std::vector<Touch>& out);

    static Vector3 mousePosition();
    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();

    // Forgets this frame's went-down and went-up reports of buttons and keys
    // and the keys held.
    static void ResetInputAxes();

    static DeviceOrientation deviceOrientation();
    static void SetDeviceOrientation(DeviceOrientation orientation);

    // Feeding, from a window back end or a script.
    static void FeedTouchBegin(int fingerId, Vector2 position);
    static void FeedTouchMove(int fingerId, Vector2 position);
    static void FeedTouchEnd(int fingerId, Vector2 position);
    static void FeedTouchCancel(int fingerId);
    static void FeedMouseMove(Vector2 position);
    static void FeedMouseButton(int button, bool down);
    static void FeedKey(KeyCode key, bool down);
    // A touch that begins at `position` and ends there a frame later.
    static void FeedTap(int fingerId, Vector2 position);
    // Drops events not yet applied.
    static void ClearPendingEvents();

    // Registers the frame step with the running engine (done by every feed);
    // later input users call it first so they run after it.
    static void EnsureFrameHook();
};

}  // namespace engine
