#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* ToString(LogType type);

// Where a log listener runs.
enum class LogListenerThread : int {
    // On the thread that logged, inside the call.
    Logging = 0,
    // On the engine's main thread: entries logged there at once, entries
    // logged on other threads from the next frame's main-thread queue (while
    // no engine runs, every thread counts as the main thread).
    Main = 1,
};

// The engine log. Callable from any thread. Every message goes to each
// registered listener, with its type and the stack trace of the call that
// logged it; with no listener registered it is printed to stderr.
class Debug {
public:
    // The stack trace has one frame a line, innermost first (the engine's
    // own logging frames left out); it may be empty where none can be read.
    // The context object is not carried to another thread (it may be gone
    // by then): entries queued for the main thread have none.
    using Listener =
        std::function<void(LogType, const std::string& message, const std::string& stackTrace, const Object* context)>;

    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& e, const Object* context = nullptr);
    static void LogException(std::exception_ptr e, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    // Returns an id for RemoveListener. A main-thread listener removed while
    // entries wait for it in the queue gets none of them.
    static int AddListener(Listener listener, LogListenerThread thread = LogListenerThread::Logging);
    static void RemoveListener(int id);
    // When false, messages are not printed even with no listener (tests).
    static void SetPrintToStderr(bool print);

    // The development-build flag: true in development builds unless changed.
    static bool isDebugBuild();
    static void SetDebugBuild(bool on);
};

}  // namespace engine
