/*
 * Remembers which thread is the main one and wraps work on other threads in a Java VM attachment
 * where they lack one. A creation hook on the engine calls Initialize, which records the thread;
 * CheckThreadAttach then compares the caller with it.
 */
#include "framework/native/ThreadDispatcher.h"

#include <atomic>

#include "platform/android/JavaVM.h"
#include "platform/core/Engine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"

namespace {

// Read from any thread; written on the main thread at engine creation.
std::atomic<std::thread::id> g_mainThread{};

// Back to the empty id, so the next engine creation can record its own thread.
engine::StaticReset reset_{"ThreadDispatcher", [] { g_mainThread = std::thread::id{}; }};

[[maybe_unused]] const bool registered_ = [] {
    engine::Engine::AddCreationHook([](engine::Engine&) { ThreadDispatcher::Initialize(); });
    return true;
}();

}  // namespace

void ThreadDispatcher::Initialize() {
    std::thread::id unset{};
    // Succeeds only while the stored id is still empty, so a later call from another thread
    // changes nothing.
    g_mainThread.compare_exchange_strong(unset, std::this_thread::get_id());
}

bool ThreadDispatcher::IsMainThread(std::thread::id thread) {
    std::thread::id main = g_mainThread.load();
    return main == std::thread::id{} || main == thread;
}

void ThreadDispatcher::CheckThreadAttach(const std::function<void()>& callback) {
    if (!callback) throw engine::ArgumentException("ThreadDispatcher.CheckThreadAttach: callback is null");
    using engine::android::JavaVM;
    const bool attach = !IsMainThread(std::this_thread::get_id()) && !JavaVM::IsCurrentThreadAttached();
    if (!attach) {
        callback();
        return;
    }
    JavaVM::AttachCurrentThread();
    struct Detach {
        ~Detach() { JavaVM::DetachCurrentThread(); }
    } detach;
    // Detach's destructor runs when this scope ends, by return or by exception.
    callback();
}
