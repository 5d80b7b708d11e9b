#pragma once

// The system rate-the-app dialog; never available on this platform.
class KXRatePopupManager {
public:
    KXRatePopupManager() = delete;

    static bool IsAvalaiblePopUp() { return false; }
    static void ShowPopUp() {}
};
