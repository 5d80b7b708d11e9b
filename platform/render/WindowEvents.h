#pragma once
#include "platform/core/Event.h"

namespace engine {

// The application going to the background and coming back, as the window
// (the stand-in device's screen) reports it: minimised or hidden is the
// background, restored or shown again the foreground. Device services that
// pass such reports on (the native entry points) listen here.
class WindowEvents {
public:
    // Raised with the new state (true: foreground) after the components
    // heard OnApplicationPause.
    static Event<bool>& foregroundChanged();
    static bool inForeground();
    // From the window back end or a test; the same state again does nothing.
    static void ReportForeground(bool foreground);
};

}  // namespace engine
