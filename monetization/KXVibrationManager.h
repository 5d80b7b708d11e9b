#pragma once
#include "monetization/VibrationType.h"

// The haptics bridge. This platform makes no device call: playing only
// reads the stored switch.
class KXVibrationManager {
public:
    static constexpr const char* METHOD_PLAY_VIBRATION = "KXVibrationManagerPlayVibration";
    static constexpr const char* VIBRATION_KEY = "Vibration";

    KXVibrationManager() = delete;

    // Stored under VIBRATION_KEY, true until stored otherwise; written
    // without a flush.
    static bool IsVibrationEnabled();
    static void SetIsVibrationEnabled(bool value);
    // Whether the device can vibrate: read once, true on this platform.
    static bool IsAnyVibrationAvailable();
    static bool IsVibrationAvailable(VibrationType vibrationType);
    // With vibration enabled, remembers the pattern in place of the device call.
    static void PlayVibration(VibrationType vibrationType);
    static void Initialize() {}
    // The last pattern played since the reset (None before any).
    static VibrationType LastPlayedVibration();
};
