#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/android/JavaRegistry.h"
#include "platform/android/JavaValue.h"

namespace engine::android {

// One call that reached a built-in stand-in class.
struct JavaCall {
    std::string className;
    std::string method;
    JavaArgs args;
    std::thread::id thread;
};

// What the built-in stand-ins of the device's libraries were asked, in
// order, with the arguments as they crossed the bridge. Only the latest
// kCapacity calls are kept, so a long run does not grow it without end.
// Thread-safe; emptied with the static state.
class JavaCallLog {
public:
    static constexpr std::size_t kCapacity = 4096;

    static void Record(std::string_view className, std::string_view method, const JavaArgs& args);
    static std::vector<JavaCall> Calls();
    // The calls of one class, of one of its methods when `method` is given.
    static std::vector<JavaCall> CallsOf(std::string_view className, std::string_view method = {});
    static void Clear();

    // Adds to a stand-in class a static method that records each call here
    // before its body runs (the body sees the same arguments).
    static void AddRecordedStatic(JavaClassDefinition& definition, std::string method, std::vector<JavaType> parameters,
                                  JavaClassDefinition::Body body);
};

}  // namespace engine::android
