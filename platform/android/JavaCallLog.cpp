/*
 * Keeps a bounded queue of calls behind one mutex. Methods added through AddRecordedStatic feed
 * it, and readers get copies, so a result does not change when later calls arrive or the log is
 * cleared.
 */
#include "platform/android/JavaCallLog.h"

#include <deque>
#include <mutex>

#include "platform/core/StaticState.h"

namespace engine::android {
namespace {

struct State {
    std::mutex mutex;
    std::deque<JavaCall> calls;
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::android::JavaCallLog", [] { JavaCallLog::Clear(); }};

}  // namespace

void JavaCallLog::Record(std::string_view className, std::string_view method, const JavaArgs& args) {
    // The strings and arguments are copied before the lock is taken, which keeps the locked part
    // short.
    JavaCall call{std::string(className), std::string(method), args, std::this_thread::get_id()};
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Dropping the oldest first keeps the size at 4096 or less: with 4096 held, call 4097 pushes
    // out call 1.
    if (s.calls.size() >= kCapacity) s.calls.pop_front();
    s.calls.push_back(std::move(call));
}

std::vector<JavaCall> JavaCallLog::Calls() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return {s.calls.begin(), s.calls.end()};
}

std::vector<JavaCall> JavaCallLog::CallsOf(std::string_view className, std::string_view method) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<JavaCall> out;
    for (const auto& c : s.calls) {
        // An empty method name matches every method of the class.
        if (c.className == className && (method.empty() || c.method == method)) out.push_back(c);
    }
    return out;
}

void JavaCallLog::Clear() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.calls.clear();
}

void JavaCallLog::AddRecordedStatic(JavaClassDefinition& definition, std::string method,
                                    std::vector<JavaType> parameters, JavaClassDefinition::Body body) {
    // The method name is passed by copy because the lambda captures it too, and the order in which
    // arguments are evaluated is not fixed.
    definition.Static(method, std::move(parameters),
                      [className = definition.name(), method, body = std::move(body)](const JavaArgs& args) {
                          // Recording first keeps the call in the log even when the body throws.
                          // Record has released its lock by the time the body runs, so a body may
                          // itself make recorded calls.
                          Record(className, method, args);
                          return body(args);
                      });
}

}  // namespace engine::android
