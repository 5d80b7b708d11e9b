/*
 * Watches input on each update for the developer gesture and flips the overlay flag that OnGUI
 * reads. Update records a tap first, then tests the three gestures, then toggles at most once per
 * unbroken gesture. The overlay flag, its latch and the listeners are static and reset together,
 * while the tap times belong to the component. Awake has to size the tap ring before taps can
 * count.
 */
#include "framework/CustomGUI.h"

#include <limits>
#include <optional>

#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/resources/ComponentRegistry.h"

#ifndef GAME_DEVELOPMENT_BUILD
// A build that does not define the macro gets the gesture code; leaving it out takes an explicit
// 0.
#define GAME_DEVELOPMENT_BUILD 1
#endif

namespace {

struct Statics {
    engine::Event<> onDebugGUI;
    bool needShowDebugGui = false;
    bool needShowDebugSwitch = false;
    std::optional<bool> isDevicePlatform;
};

Statics& statics() {
    static Statics s;
    return s;
}

engine::StaticReset reset_{"CustomGUI", [] { statics() = Statics{}; }};

}  // namespace

ENGINE_REGISTER_COMPONENT(CustomGUI);

engine::Event<>& CustomGUI::OnDebugGUI() { return statics().onDebugGUI; }
bool CustomGUI::needShowDebugGui() { return statics().needShowDebugGui; }

bool CustomGUI::IsDevicePlatform() {
    auto& cached = statics().isDevicePlatform;
    if (!cached) cached = engine::Application::isMobilePlatform();
    return *cached;
}

void CustomGUI::Awake() {
    SingletonBehaviour<CustomGUI>::Awake();
#if GAME_DEVELOPMENT_BUILD
    if (CustomDebug::Enable()) {
        ResetClickTimes();
        return;
    }
#endif
    SetEnabled(false);
    engine::Object::Destroy(this);
}

void CustomGUI::ResetClickTimes() {
    // The lowest float marks an unused slot. With zeros instead, one second after start the window
    // would begin at 1 - 2 = -1, and empty slots would pass as recent taps.
    clickTimes.assign(static_cast<std::size_t>(clicksCount > 0 ? clicksCount : 0),
                      std::numeric_limits<float>::lowest());
    clickTimesIndex = 0;
}

bool CustomGUI::IsSimultaneousTouchesSwitchAvailable() const {
    return IsDevicePlatform() && engine::Input::touchCount() == 4;
}

bool CustomGUI::IsRightMouseButtonSwitchAvailable() const {
    return !IsDevicePlatform() && engine::Input::GetMouseButtonDown(1);
}

bool CustomGUI::IsMultipleClicksSwitchAvailable() const {
    if (clickTimes.empty()) return false;
    // With 5 taps in 2 seconds, at time 10.0 each slot must hold 8.0 or later; a single 7.9 fails.
    const float oldest = engine::Time::realtimeSinceStartup() - secondsForClicks;
    for (float t : clickTimes) {
        if (t < oldest) return false;
    }
    return true;
}

void CustomGUI::RecordTap() {
    std::optional<engine::Vector2> position;
    if (IsDevicePlatform()) {
        if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) {
            position = engine::Input::GetTouch(0).position;
        }
    } else if (engine::Input::GetMouseButtonDown(0)) {
        position = engine::Vector2(engine::Input::mousePosition());
    }
    if (!position || clickTimes.empty()) return;
    // The rectangle is kept as fractions of the screen: a minimum x of 0.9 at a width of 1000 is
    // 900, and the edges count as inside.
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const bool inside =
        position->x >= clicksRectMinRelativePosition.x * w && position->x <= clicksRectMaxRelativePosition.x * w &&
        position->y >= clicksRectMinRelativePosition.y * h && position->y <= clicksRectMaxRelativePosition.y * h;
    if (!inside) return;
    clickTimes[static_cast<std::size_t>(clickTimesIndex)] = engine::Time::realtimeSinceStartup();
    clickTimesIndex = (clickTimesIndex + 1) % static_cast<int>(clickTimes.size());
}

void CustomGUI::Update() {
#if GAME_DEVELOPMENT_BUILD
    RecordTap();
    Statics& s = statics();
    const bool gesture = IsSimultaneousTouchesSwitchAvailable() || IsRightMouseButtonSwitchAvailable() ||
                         IsMultipleClicksSwitchAvailable();
    // needShowDebugSwitch stays set until the gesture ends, so four fingers kept down toggle once
    // and not on every update.
    if (gesture && !s.needShowDebugSwitch) {
        s.needShowDebugSwitch = true;
        s.needShowDebugGui = !s.needShowDebugGui;
        // The taps would otherwise keep the gesture true, and the latch held, until the oldest of
        // them left the window.
        ResetClickTimes();
    } else if (!gesture) {
        s.needShowDebugSwitch = false;
    }
    // Comes last, so that the reset cannot hide input from the gesture tests above.
    if (s.needShowDebugGui && shouldStopTouches) engine::Input::ResetInputAxes();
#endif
}

void CustomGUI::OnGUI() {
    if (statics().needShowDebugGui && !statics().onDebugGUI.Empty()) statics().onDebugGUI.Invoke();
}
