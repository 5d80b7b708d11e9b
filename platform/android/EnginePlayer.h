#pragma once

namespace engine::android {

// The engine's own Java class on the device: the player whose static field
// "currentActivity" holds the running activity, which SDK code takes as the
// context it works in. Registered as a built-in Java class; the activity is
// a plain object (the stand-in has nothing an SDK could call on it).
class EnginePlayer {
public:
    static constexpr const char* ClassName = "engine.android.EnginePlayer";
    static constexpr const char* CurrentActivityField = "currentActivity";
    static constexpr const char* ActivityClassName = "engine.android.EngineActivity";
};

}  // namespace engine::android
