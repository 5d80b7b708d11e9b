#pragma once
#include "platform/core/Event.h"

namespace engine {

// The application's focus and quit, as the device reports them. The
// stand-in device (the window back end, the headless runner, tests) calls
// SetFocus and RequestQuit; components hear OnApplicationFocus and
// OnApplicationQuit through the engine, and other code may listen here.
class ApplicationEvents {
public:
    // Raised after the components were told, with the new focus.
    static Event<bool>& focusChanged();
    // Raised before the engine quits.
    static Event<>& quitting();

    static bool isFocused();
    // Reports a change of focus; the same focus again does nothing.
    static void SetFocus(bool focused);
    // Raises quitting, then asks the running engine to quit.
    static void RequestQuit();
};

}  // namespace engine
