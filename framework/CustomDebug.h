#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/format/Format.h"

namespace engine {
class Object;
}

// The framework's and the game's logger: forwards to the engine log in
// development builds and does nothing in release builds (a message or
// format is then not even turned into text). Callable from any thread.
class CustomDebug {
public:
    static constexpr const char* DEFINE_DEBUG = "DEBUG_TARGET";

    // The engine's development-build flag, read on every call.
    static bool Enable();

    static void Log(std::string_view message, const engine::Object* context = nullptr);
    static void LogWarning(std::string_view message, const engine::Object* context = nullptr);
    static void LogError(std::string_view message, const engine::Object* context = nullptr);

    // Any other printable value is logged as its text form (numbers in the
    // invariant form, bool as "True"/"False", a null pointer as "Null").
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void Log(
        const T& message, const engine::Object* context = nullptr) {
        if (Enable()) Log(std::string_view(TextOf(message)), context);
    }
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void LogWarning(
        const T& message, const engine::Object* context = nullptr) {
        if (Enable()) LogWarning(std::string_view(TextOf(message)), context);
    }
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void LogError(
        const T& message, const engine::Object* context = nullptr) {
        if (Enable()) LogError(std::string_view(TextOf(message)), context);
    }

    // Composite formatting ("{0} of {1:D2}") through engine::Format; a bad
    // pattern throws engine::FormatException, as a programming fault.
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        if (Enable()) Log(std::string_view(engine::Format(format, args...)));
    }
    template <class... Args>
    static void LogWarningFormat(std::string_view format, const Args&... args) {
        if (Enable()) LogWarning(std::string_view(engine::Format(format, args...)));
    }
    template <class... Args>
    static void LogErrorFormat(std::string_view format, const Args&... args) {
        if (Enable()) LogError(std::string_view(engine::Format(format, args...)));
    }

private:
    template <class T>
    static std::string TextOf(const T& value) {
        if constexpr (std::is_null_pointer_v<T>) {
            return "Null";
        } else if constexpr (std::is_pointer_v<T>) {
            if (!value) return "Null";
            return TextOf(*value);
        } else {
            std::string out;
            engine::AppendFormatted(out, value, {});
            return out;
        }
    }
};
