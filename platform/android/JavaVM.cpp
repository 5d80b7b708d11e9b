/*
 * Tracks attachment to the Java VM with two flags per thread, one set by explicit attaching and
 * one by scopes that play a Java thread, while atomics count the explicit changes across all
 * threads.
 */
#include "platform/android/JavaVM.h"

#include <atomic>
#include <string>

#include "platform/android/JavaException.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"

namespace engine::android {
namespace {

thread_local bool t_attached = false;
thread_local bool t_javaThread = false;
std::atomic<int> g_attaches{0};
std::atomic<int> g_detaches{0};

StaticReset reset_{"engine::android::JavaVM", [] {
                       g_attaches = 0;
                       g_detaches = 0;
                       t_attached = false;
                   }};

}  // namespace

void JavaVM::AttachCurrentThread() {
    // Only a change of state counts: attach, attach, detach on one thread adds one attach and one
    // detach.
    if (t_attached) return;
    t_attached = true;
    ++g_attaches;
}

void JavaVM::DetachCurrentThread() {
    if (!t_attached) return;
    t_attached = false;
    ++g_detaches;
}

bool JavaVM::IsCurrentThreadAttached() { return t_attached || t_javaThread || Engine::IsMainThread(); }

void JavaVM::RequireAttached(std::string_view what) {
    if (IsCurrentThreadAttached()) return;
    throw JavaException(kIllegalState, "thread not attached to the Java VM: " + std::string(what));
}

int JavaVM::AttachCount() { return g_attaches; }
int JavaVM::DetachCount() { return g_detaches; }

// The earlier mark is saved so that the end of a nested scope leaves the thread marked for the
// outer one.
JavaVM::JavaThreadScope::JavaThreadScope() : wasJavaThread_(t_javaThread) { t_javaThread = true; }
JavaVM::JavaThreadScope::~JavaThreadScope() { t_javaThread = wasJavaThread_; }

}  // namespace engine::android
