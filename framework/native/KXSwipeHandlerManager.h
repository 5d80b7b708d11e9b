#pragma once
#include <string>

// The system's swipe history; always empty on this platform.
class KXSwipeHandlerManager {
public:
    KXSwipeHandlerManager() = delete;

    static void Update() {}
    static std::string PopHistory() { return {}; }
};
