/*
 * Queues raw touch, mouse and key events and turns them into state that stays steady for a frame.
 * The Feed functions append to a pending queue; ProcessFrame, an Input-phase frame hook, clears
 * last frame's transitions and then applies the queue in order. An event that would hide a
 * transition not yet reported stays queued for a later frame, so a quick press and release fed
 * together still show up as two separate frames. The query functions read the resulting shared
 * state and never touch the queue.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_set>

#include "platform/core/StaticState.h"
#include "platform/device/FrameHookBinding.h"

namespace engine {
namespace {

struct InputEvent {
    enum Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseMove, MouseButton, Key } kind;
    int id = 0;  // finger, button or key
    Vector2 position;
    bool down = false;
};

constexpr int kButtons = 3;

struct InputState {
    // Events survive here across frames until Apply accepts them, in the order they were fed.
    std::deque<InputEvent> pending;
    std::vector<Touch> touches;
    Vector2 mouse;
    std::array<bool, kButtons> held{};
    // wentDown, wentUp, keysDown and keysUp hold the changes of the current frame only; held and
    // keysHeld last until the matching release.
    std::array<bool, kButtons> wentDown{};
    std::array<bool, kButtons> wentUp{};
    std::unordered_set<int> keysHeld;
    std::unordered_set<int> keysDown;
    std::unordered_set<int> keysUp;
    DeviceOrientation orientation = DeviceOrientation::LandscapeLeft;
};

void ProcessFrame();

InputState g_input;
FrameHookBinding g_hook{FramePhase::Input, [] { ProcessFrame(); }};
StaticReset reset_{"engine::Input", [] {
                       g_hook.Unbind();
                       g_input = InputState{};
                   }};

// The pointer goes into the touches vector, so it must not be kept across a push or an erase. Null
// means the finger is not down.
Touch* FindTouch(int fingerId) {
    for (auto& t : g_input.touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool IsFinal(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Applies one event; false when it must wait for the next frame.
bool Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::TouchBegin: {
            Touch* t = FindTouch(e.id);
            if (t && IsFinal(t->phase)) return false;  // the old touch is still being reported
            if (t) return true;                        // already down: ignore the repeat
            g_input.touches.push_back({e.id, e.position, {}, TouchPhase::Began, 1});
            return true;
        }
        case InputEvent::TouchMove: {
            Touch* t = FindTouch(e.id);
            if (!t) return true;
            if (IsFinal(t->phase)) return false;
            // Several moves in one frame add up: from x 10 to 14 and then 19 gives a delta of 9,
            // not 5.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that began this frame keeps Began even if it has already moved, or readers
            // would miss its start.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case InputEvent::TouchEnd:
        case InputEvent::TouchCancel: {
            Touch* t = FindTouch(e.id);
            if (!t) return true;
            // An end waits while the touch is still Began, so that phase is reported for a frame
            // first. A second end waits as well and is dropped next frame, when the touch is gone.
            if (t->phase == TouchPhase::Began || IsFinal(t->phase)) return false;
            if (e.kind == InputEvent::TouchEnd) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            } else {
                // The cancel event carries no real position, so the touch keeps its last one.
                t->phase = TouchPhase::Canceled;
            }
            return true;
        }
        case InputEvent::MouseMove:
            g_input.mouse = e.position;
            return true;
        case InputEvent::MouseButton: {
            if (e.id < 0 || e.id >= kButtons) return true;
            auto i = static_cast<std::size_t>(e.id);
            // Each button changes at most once per frame, so wentDown and wentUp are never both
            // set for it. A down and an up fed together take two frames.
            if (g_input.wentDown[i] || g_input.wentUp[i]) return false;
            if (g_input.held[i] == e.down) return true;
            g_input.held[i] = e.down;
            (e.down ? g_input.wentDown : g_input.wentUp)[i] = true;
            return true;
        }
        case InputEvent::Key: {
            if (g_input.keysDown.contains(e.id) || g_input.keysUp.contains(e.id)) return false;
            // A repeated down, or an up for a key that is not held, changes nothing and is
            // consumed without reporting a transition.
            if (g_input.keysHeld.contains(e.id) == e.down) return true;
            if (e.down) {
                g_input.keysHeld.insert(e.id);
                g_input.keysDown.insert(e.id);
            } else {
                g_input.keysHeld.erase(e.id);
                g_input.keysUp.insert(e.id);
            }
            return true;
        }
    }
    return true;
}

void ProcessFrame() {
    // Finished touches must go before the loop below, which would otherwise turn them back into
    // Stationary ones.
    std::erase_if(g_input.touches, [](const Touch& t) { return IsFinal(t.phase); });
    for (auto& t : g_input.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    g_input.wentDown.fill(false);
    g_input.wentUp.fill(false);
    g_input.keysDown.clear();
    g_input.keysUp.clear();
    // An event that must wait holds back the later events of its finger,
    // mouse or key; the others go on.
    std::size_t blockedCount = 0;
    std::array<long long, 16> blocked{};
    // Gives each event source its own number: fingers use their id, while the mouse and the keys
    // start at offsets far beyond the int range, so key 5 cannot be confused with finger 5. Mouse
    // moves and buttons share one number to keep their order.
    auto deviceOf = [](const InputEvent& e) -> long long {
        switch (e.kind) {
            case InputEvent::MouseMove:
            case InputEvent::MouseButton:
                return 1LL << 40;
            case InputEvent::Key:
                return (2LL << 40) + e.id;
            default:
                return e.id;
        }
    };
    auto isBlocked = [&](long long d) {
        for (std::size_t i = 0; i < blockedCount; ++i) {
            if (blocked[i] == d) return true;
        }
        return false;
    };
    auto keep = g_input.pending.begin();
    for (auto it = g_input.pending.begin(); it != g_input.pending.end(); ++it) {
        long long device = deviceOf(*it);
        // The order of the tests matters: Apply changes state, so it must not run for an event
        // whose source is already held back. Once all 16 slots are taken, every later event waits,
        // since its source could no longer be recorded.
        bool wait = (blockedCount == blocked.size()) || isBlocked(device) || !Apply(*it);
        if (!wait) continue;
        if (blockedCount < blocked.size() && !isBlocked(device)) blocked[blockedCount++] = device;
        *keep++ = *it;
    }
    g_input.pending.erase(keep, g_input.pending.end());
}

void Push(InputEvent e) {
    // Binding here means events get processed even if nothing has queried input yet.
    Input::EnsureFrameHook();
    g_input.pending.push_back(e);
}

}  // namespace

const char* ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "Began";
}

const char* ToString(DeviceOrientation orientation) {
    // The enum value is the index, so the order of the names and the bound of 7 must follow the
    // enum.
    static constexpr const char* names[] = {
        "Unknown", "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight", "FaceUp", "FaceDown"};
    int i = static_cast<int>(orientation);
    return i >= 0 && i < 7 ? names[i] : "Unknown";
}

void Input::EnsureFrameHook() { g_hook.Bind(); }

int Input::touchCount() { return static_cast<int>(g_input.touches.size()); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return {};
    return g_input.touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return g_input.touches; }

// The mouse stands in as a pointer only when there are no touches. Its release frame must be
// tested before held, which is already false by then. While held it is Stationary with a zero
// delta even if it moves, so callers must compare positions.
void Input::CollectPointers(std::vector<Touch>& out) {
    out.clear();
    for (const Touch& t : g_input.touches) out.push_back(t);
    if (!out.empty()) return;
    Touch mouse{kMouseFingerId, g_input.mouse, {}, TouchPhase::Stationary, 1};
    if (g_input.wentDown[0]) {
        mouse.phase = TouchPhase::Began;
    } else if (g_input.wentUp[0]) {
        mouse.phase = TouchPhase::Ended;
    } else if (!g_input.held[0]) {
        return;
    }
    out.push_back(mouse);
}

Vector3 Input::mousePosition() { return {g_input.mouse.x, g_input.mouse.y, 0.0f}; }

bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && g_input.held[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && g_input.wentDown[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && g_input.wentUp[static_cast<std::size_t>(b)]; }

bool Input::GetKey(KeyCode key) { return g_input.keysHeld.contains(static_cast<int>(key)); }
bool Input::GetKeyDown(KeyCode key) { return g_input.keysDown.contains(static_cast<int>(key)); }
bool Input::GetKeyUp(KeyCode key) { return g_input.keysUp.contains(static_cast<int>(key)); }
// Held mouse buttons count as keys here; touches do not.
bool Input::anyKey() {
    return !g_input.keysHeld.empty() || std::any_of(g_input.held.begin(), g_input.held.end(), [](bool b) { return b; });
}

void Input::ResetInputAxes() {
    g_input.wentDown.fill(false);
    g_input.wentUp.fill(false);
    g_input.keysDown.clear();
    g_input.keysUp.clear();
    // A key still physically down now counts as up, so its later release reports no GetKeyUp. Held
    // mouse buttons, touches and queued events are left alone.
    g_input.keysHeld.clear();
}

DeviceOrientation Input::deviceOrientation() { return g_input.orientation; }
void Input::SetDeviceOrientation(DeviceOrientation orientation) { g_input.orientation = orientation; }

void Input::FeedTouchBegin(int fingerId, Vector2 position) { Push({InputEvent::TouchBegin, fingerId, position}); }
void Input::FeedTouchMove(int fingerId, Vector2 position) { Push({InputEvent::TouchMove, fingerId, position}); }
void Input::FeedTouchEnd(int fingerId, Vector2 position) { Push({InputEvent::TouchEnd, fingerId, position}); }
void Input::FeedTouchCancel(int fingerId) { Push({InputEvent::TouchCancel, fingerId, {}}); }
void Input::FeedMouseMove(Vector2 position) { Push({InputEvent::MouseMove, 0, position}); }
void Input::FeedMouseButton(int button, bool down) { Push({InputEvent::MouseButton, button, {}, down}); }
void Input::FeedKey(KeyCode key, bool down) { Push({InputEvent::Key, static_cast<int>(key), {}, down}); }

// Both events may be queued at once: the touch shows as Began in one frame, Ended in the next, and
// is gone in the one after.
void Input::FeedTap(int fingerId, Vector2 position) {
    FeedTouchBegin(fingerId, position);
    FeedTouchEnd(fingerId, position);
}

// State already applied stays: if a queued end is dropped, its touch remains down until another
// end or cancel is fed.
void Input::ClearPendingEvents() { g_input.pending.clear(); }

}  // namespace engine
