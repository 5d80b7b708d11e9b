/*
 * Supplies the shared callback interface, the network reachability and popup classes, and the
 * delayed answers that the store also uses. Callbacks leave by two paths: a popup or store answer
 * is posted to the main thread by AnswerLater, while reachability is polled from a frame hook and
 * calls back directly. Both end in Answer, which contains failures. Registration happens during
 * static initialisation, and the reachability state is shared between the Java call, the poll and
 * the static reset.
 */
#include "platform/android/KXToolset.h"

#include <exception>
#include <mutex>
#include <string>

#include "platform/android/JavaObject.h"
#include "platform/android/JavaRegistry.h"
#include "platform/android/JavaVM.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"
#include "platform/device/DeviceLog.h"

namespace engine::android {
namespace {

using T = JavaType;

// Each entry is one parameter list of the callback method. Popups answer with the empty form,
// reachability with (int), and a completed purchase with (String, String, int, int). An answer of
// a new shape needs its form added here.
const std::vector<std::vector<JavaType>>& Forms() {
    static const std::vector<std::vector<JavaType>> forms = {
        {},
        {T::String},
        {T::String, T::Boolean},
        {T::String, T::Int},
        {T::String, T::String},
        {T::String, T::String, T::Boolean, T::Boolean},
        {T::Boolean},
        {T::Int},
        {T::String, T::String, T::String, T::Int},
        {T::String, T::String, T::Int},
        {T::String, T::String, T::Int, T::Int},
        {T::Int, T::Boolean},
        {T::StringArray},
        {T::Int, T::String, T::String},
        {T::Int, T::String},
        {T::Int, T::Int, T::String},
        {T::Int, T::Int, T::String, T::String},
        {T::Int, T::Int, T::Int, T::String},
        {T::Int, T::Int, T::Int, T::String, T::String},
    };
    return forms;
}

// Answers from the Java side run as Java code would: on a Java thread, and
// an answer that fails is logged there, not thrown into the device.
void Answer(const JavaObjectRef& callback, JavaArgs args) {
    // Having no callback is a normal case, not an error.
    if (!callback) return;
    try {
        callback->Call(KXToolset::CallbackMethod, args);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

// [SECTION] KXNetworkReachability

struct Reachability {
    std::mutex mutex;
    JavaObjectRef callback;
    int lastStatus = 0;
};

Reachability& reachability() {
    static Reachability r;
    return r;
}

StaticReset reset_{"engine::android::KXToolset", [] {
                       Reachability& r = reachability();
                       std::lock_guard lock(r.mutex);
                       r.callback.reset();
                       r.lastStatus = 0;
                   }};

int NetworkStatus() { return static_cast<int>(Application::internetReachability()); }

void PollReachability() {
    Reachability& r = reachability();
    JavaObjectRef callback;
    int status = 0;
    {
        std::lock_guard lock(r.mutex);
        // Without a registered callback the status is not even read, and lastStatus stays as it
        // was.
        if (!r.callback) return;
        status = NetworkStatus();
        // Only changes are reported. If registration saw 1 and the polls read 1, 2, 2, 0, the
        // callback gets 2 and then 0. A change that reverts between two polls goes unnoticed.
        if (status == r.lastStatus) return;
        r.lastStatus = status;
        callback = r.callback;
    }
    // Called after the lock is released, because a callback that registers again would lock the
    // same non-recursive mutex and deadlock.
    Answer(callback, {status});
}

JavaClassDefinition NetworkReachabilityClass() {
    JavaClassDefinition c(KXToolset::NetworkReachabilityClass);
    c.Static("KXNetworkReachabilityInit", {T::Object}, [](const JavaArgs& args) {
        Reachability& r = reachability();
        std::lock_guard lock(r.mutex);
        r.callback = std::get<JavaObjectRef>(args[0]);
        // Takes the current status as the starting point, so registering does not itself trigger a
        // callback; the first one comes with the first change.
        r.lastStatus = NetworkStatus();
        return JavaValue{};
    });
    c.Static("KXNetworkReachabilityNetworkStatus", {}, [](const JavaArgs&) { return JavaValue{NetworkStatus()}; });
    return c;
}

// [SECTION] KXSystemPopupManager

std::string Text(const JavaValue& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string("null");
}

// Acts as a user who presses the first button at once: the press is logged now, and its callback
// runs later with no arguments.
void PressFirstButton(const std::string& title, const std::string& button, const JavaValue& callback) {
    DeviceLog::Record("KXSystemPopupManager", "\"" + title + "\": pressed \"" + button + "\"");
    // TypeOf yields Object only for a reference that holds an object, so std::get cannot throw
    // here. Everything else becomes null, which AnswerLater ignores.
    KXToolset::AnswerLater(TypeOf(callback) == T::Object ? std::get<JavaObjectRef>(callback) : nullptr, {});
}

JavaClassDefinition SystemPopupClass() {
    JavaClassDefinition c(KXToolset::SystemPopupClass);
    c.Static("ShowPopUp", {T::String, T::String, T::String, T::Object}, [](const JavaArgs& a) {
        PressFirstButton(Text(a[0]), Text(a[2]), a[3]);
        return JavaValue{};
    });
    c.Static("ShowPopUpWithTwoButtons",
             {T::String, T::String, T::String, T::String, T::Object, T::Object, T::Boolean, T::Boolean},
             [](const JavaArgs& a) {
                 // The first button's text is at 2 and its callback at 4, because both button
                 // texts come before the callbacks. The second callback is never run.
                 PressFirstButton(Text(a[0]), Text(a[2]), a[4]);
                 return JavaValue{};
             });
    c.Static("ShowPopupWithoutButtons", {T::String, T::String}, [](const JavaArgs& a) {
        DeviceLog::Record("KXSystemPopupManager", "\"" + Text(a[0]) + "\": shown without buttons");
        return JavaValue{};
    });
    c.Static("HidePopupWithoutButtons", {}, [](const JavaArgs&) {
        DeviceLog::Record("KXSystemPopupManager", "dialog without buttons hidden");
        return JavaValue{};
    });
    return c;
}

// [SECTION] Registration

JavaInterfaceDefinition CallbackInterface() {
    JavaInterfaceDefinition i(KXToolset::CallbackInterface);
    // Adds one overload of the same method name per form.
    for (const auto& form : Forms()) i.Method(KXToolset::CallbackMethod, form);
    return i;
}

[[maybe_unused]] const bool registered_ = [] {
    JavaRegistry::AddBuiltIn(CallbackInterface());
    JavaRegistry::AddBuiltIn(NetworkReachabilityClass());
    JavaRegistry::AddBuiltIn(SystemPopupClass());
    // The poll is attached to engines as they are created, since this code runs during static
    // initialisation, and it then runs in the input phase.
    Engine::AddCreationHook([](Engine& e) { e.AddFrameHook(FramePhase::Input, [] { PollReachability(); }); });
    return true;
}();

}  // namespace

// The span points into a static table, so it stays valid after the call.
std::span<const std::vector<JavaType>> KXToolset::CallbackForms() { return Forms(); }

void KXToolset::AnswerLater(JavaObjectRef callback, JavaArgs args) {
    if (!callback) return;
    // The posted task owns the callback and the arguments, so both outlive the Java call that
    // caused the answer.
    MainThread::Post([callback = std::move(callback), args = std::move(args)] {
        // The thread is marked as a Java thread for as long as the callback runs, so attachment
        // checks pass inside it. The earlier mark returns when the task ends.
        JavaVM::JavaThreadScope uiThread;
        Answer(callback, args);
    });
}

}  // namespace engine::android
