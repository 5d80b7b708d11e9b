#pragma once

// The haptics bridge. Only the capability check so far.
class KXVibrationManager {
public:
    // Whether the device can vibrate: read once, true on this platform.
    static bool IsAnyVibrationAvailable();
};
