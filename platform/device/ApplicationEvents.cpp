/*
 * Passes focus and quit reports on to the device log, the engine and listeners. The last reported
 * focus is remembered, starts as true, and filters out repeats.
 */
#include "platform/device/ApplicationEvents.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/device/DeviceLog.h"

namespace engine {
namespace {

struct State {
    Event<bool> focusChanged;
    Event<> quitting;
    bool focused = true;
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::ApplicationEvents", [] { state() = State{}; }};

}  // namespace

Event<bool>& ApplicationEvents::focusChanged() { return state().focusChanged; }
Event<>& ApplicationEvents::quitting() { return state().quitting; }
bool ApplicationEvents::isFocused() { return state().focused; }

void ApplicationEvents::SetFocus(bool focused) {
    State& s = state();
    if (s.focused == focused) return;
    // Stored before anyone is told, so a listener that reads isFocused sees the new value and a
    // nested call with the same focus returns at once.
    s.focused = focused;
    DeviceLog::Record("Application", focused ? "focus gained" : "focus lost");
    // With no current engine the component step is skipped, but the event below is still raised.
    if (Engine* e = Engine::Current()) e->SendApplicationFocus(focused);
    s.focusChanged.Invoke(focused);
}

void ApplicationEvents::RequestQuit() {
    DeviceLog::Record("Application", "quit");
    state().quitting.Invoke();
    Application::Quit();
}

}  // namespace engine
