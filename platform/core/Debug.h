#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* ToString(LogType type);

// The engine log. Callable from any thread. Every message goes to each
// registered listener; with none registered it is printed to stderr.
class Debug {
public:
    using Listener = std::function<void(LogType, const std::string& message, const Object* context)>;

    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& e, const Object* context = nullptr);
    static void LogException(std::exception_ptr e, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    // Listeners run on the thread that logged; returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // When false, messages are not printed even with no listener (tests).
    static void SetPrintToStderr(bool print);

    // The development-build flag: true in development builds unless changed.
    static bool isDebugBuild();
    static void SetDebugBuild(bool on);
};

}  // namespace engine
