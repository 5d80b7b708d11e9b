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

// Which entries reach a listener with the stack trace of the call that
// logged them. Taking one walks the stack; turning it into text reads the
// symbol tables, which the log's writer thread does, never the frame.
enum class StackTraces : int {
    // None: every trace is empty, so an entry costs only its text.
    None = 0,
    // Errors, asserts and exceptions. While an engine runs, such an entry
    // logged on the main thread (or for a main-thread listener) reaches the
    // listener from the main thread's queue once its trace is text, and the
    // listener's later entries follow it there, in order.
    Errors = 1,
};

// Which entries the terminal (stderr) shows.
enum class TerminalLog : int {
    // Every entry, while no listener is registered (tests and tools).
    UnlessListened = 0,
    // Errors, asserts and exceptions, whatever listens.
    Errors = 1,
    // Those and warnings.
    ErrorsAndWarnings = 2,
    // Every entry, whatever listens.
    All = 3,
};

// The engine log. Callable from any thread. Every message goes to each
// registered listener, with its type and, where the listener asks for it,
// the stack trace of the call that logged it; with no listener registered it is printed to stderr (see
// SetTerminalLog). With a log file open every message is written there too.
class Debug {
public:
    // The stack trace has one frame a line, innermost first (the engine's
    // own logging frames left out); it is empty where the listener did not
    // ask for it (see StackTraces) or none can be read.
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
    static int AddListener(Listener listener, LogListenerThread thread = LogListenerThread::Logging,
                           StackTraces traces = StackTraces::None);
    static void RemoveListener(int id);
    // When false, messages are not printed even with no listener (tests).
    static void SetPrintToStderr(bool print);
    static void SetTerminalLog(TerminalLog which);

    // The player's log: from now on every message is written as one
    // "[Type] message" line to `folder`/game.log, which is emptied first; the
    // previous start's file is kept as game-prev.log. Logging only appends to
    // a buffer: a writer thread writes it out at most once a second, and it
    // is written at CloseLogFile, at exit and, where possible, on a crash
    // signal. False, with the reason, when the file cannot be opened.
    static bool OpenLogFile(const std::string& folder, std::string* error = nullptr);
    // Writes out what is buffered and closes the file (nothing when none is open).
    static void CloseLogFile();
    // Writes out what is buffered now.
    static void FlushLogFile();
    // The open log file's path; empty when none is open.
    static std::string logFilePath();
    static constexpr const char* LogFileName = "game.log";
    static constexpr const char* PreviousLogFileName = "game-prev.log";

    // The development-build flag: true in development builds unless changed.
    static bool isDebugBuild();
    static void SetDebugBuild(bool on);
};

}  // namespace engine
