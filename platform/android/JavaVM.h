#pragma once
#include <string_view>

namespace engine::android {

// The stand-in Java VM's view of threads. The engine's main thread is
// attached from the start; any other thread must attach before it touches
// Java (make a class handle, call a method, make a proxy) and detach before
// it ends. The Java side's own threads are attached for as long as they run.
class JavaVM {
public:
    // Attaching an attached thread, or detaching a detached one, changes
    // nothing (and is not counted).
    static void AttachCurrentThread();
    static void DetachCurrentThread();
    // Attached by AttachCurrentThread, a Java-side thread, or the engine's
    // main thread (every thread counts as main while no engine runs).
    static bool IsCurrentThreadAttached();
    // Throws JavaException (IllegalStateException) naming `what` when the
    // calling thread is not attached: native code would crash there.
    static void RequireAttached(std::string_view what);

    // Attaches and detaches that took effect since the last reset, on any thread.
    static int AttachCount();
    static int DetachCount();

    // Marks the calling thread as one of the Java side's own for the scope's
    // life (the stand-in library's threads; tests that play the Java side).
    class JavaThreadScope {
    public:
        JavaThreadScope();
        ~JavaThreadScope();
        JavaThreadScope(const JavaThreadScope&) = delete;
        JavaThreadScope& operator=(const JavaThreadScope&) = delete;

    private:
        bool wasJavaThread_;
    };
};

}  // namespace engine::android
