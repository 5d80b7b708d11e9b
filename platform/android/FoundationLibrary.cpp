/*
 * Builds one class definition and five interface definitions and adds them to the registry's
 * built-in tables during static initialisation, so a reset of the static state leaves them in
 * place.
 */
#include "platform/android/FoundationLibrary.h"

#include "platform/android/JavaRegistry.h"
#include "platform/device/DeviceLog.h"

namespace engine::android {
namespace {

JavaClassDefinition AppHostClass() {
    JavaClassDefinition c(FoundationLibrary::AppHostClass);
    // The empty list declares a form without parameters; leaving it out would pick the overload of
    // Static that takes whatever it is given.
    c.Static(FoundationLibrary::AppHostRunMethod, {}, [](const JavaArgs&) {
        DeviceLog::Record("AppHost", "run");
        return JavaValue{};
    });
    return c;
}

JavaInterfaceDefinition Callback(const char* name, std::vector<JavaType> value) {
    JavaInterfaceDefinition i(name);
    i.Method(FoundationLibrary::CallbackMethod, std::move(value));
    return i;
}

// The constant exists only so that its initialiser runs the registrations. The JSON callback takes
// a String, the same form as the string callback, so only the interface name tells them apart.
[[maybe_unused]] const bool registered_ = [] {
    JavaRegistry::AddBuiltIn(AppHostClass());
    JavaRegistry::AddBuiltIn(Callback(FoundationLibrary::BooleanCallbackInterface, {JavaType::Boolean}));
    JavaRegistry::AddBuiltIn(Callback(FoundationLibrary::Int32CallbackInterface, {JavaType::Int}));
    JavaRegistry::AddBuiltIn(Callback(FoundationLibrary::StringCallbackInterface, {JavaType::String}));
    JavaRegistry::AddBuiltIn(Callback(FoundationLibrary::VoidCallbackInterface, {}));
    JavaRegistry::AddBuiltIn(Callback(FoundationLibrary::JsonCallbackInterface, {JavaType::String}));
    return true;
}();

}  // namespace
}  // namespace engine::android
