/*
 * Keeps one process-wide foreground flag and passes a change on in a fixed order: the log, the
 * current engine's pause call, then the event's listeners.
 */
#include "platform/render/WindowEvents.h"

#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/device/DeviceLog.h"

namespace engine {
namespace {

struct State {
    Event<bool> foregroundChanged;
    bool foreground = true;
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::WindowEvents", [] { state() = State{}; }};

}  // namespace

Event<bool>& WindowEvents::foregroundChanged() { return state().foregroundChanged; }
bool WindowEvents::inForeground() { return state().foreground; }

void WindowEvents::ReportForeground(bool foreground) {
    State& s = state();
    if (s.foreground == foreground) return;
    // Stored before anyone is told, so a listener asking inForeground() gets the new state and a
    // nested report of it returns above.
    s.foreground = foreground;
    DeviceLog::Record("Application", foreground ? "foreground" : "background");
    if (Engine* e = Engine::Current()) e->SendApplicationPause(!foreground);
    s.foregroundChanged.Invoke(foreground);
}

}  // namespace engine
