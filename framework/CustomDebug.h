#pragma once
#include <string>
#include <string_view>

namespace engine {
class Object;
}

// The framework's and the game's logger: forwards to the engine log in
// development builds and does nothing in release builds. Callable from any
// thread.
class CustomDebug {
public:
    static constexpr const char* DEFINE_DEBUG = "DEBUG_TARGET";

    // The engine's development-build flag, read on every call.
    static bool Enable();

    static void Log(std::string_view message, const engine::Object* context = nullptr);
    static void LogWarning(std::string_view message, const engine::Object* context = nullptr);
    static void LogError(std::string_view message, const engine::Object* context = nullptr);
};
