#pragma once
#include <functional>
#include <thread>

// Knows the engine's main thread and attaches any other thread to the Java
// VM for the length of a Java call. Initialize runs as each engine is made,
// before any scene code; until then every thread counts as the main thread.
class ThreadDispatcher {
public:
    ThreadDispatcher() = delete;

    // Records the calling thread as the main thread, once.
    static void Initialize();
    static bool IsMainThread(std::thread::id thread);
    // Runs the callback; off the main thread it is bracketed by attaching the
    // thread to the Java VM and detaching it, also when the callback throws
    // (the error then passes on). A thread that is already attached (an
    // enclosing bracket, a Java thread) is left as it is, so nested brackets
    // never detach in the middle of a call.
    static void CheckThreadAttach(const std::function<void()>& callback);
};
