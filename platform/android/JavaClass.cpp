/*
 * Looks the class up once, at construction, and sends later calls and field reads straight to that
 * definition, so replacing or removing the name in the registry does not affect an existing
 * handle.
 */
#include "platform/android/JavaClass.h"

#include "platform/android/JavaRegistry.h"
#include "platform/android/JavaVM.h"

namespace engine::android {

JavaClass::JavaClass(std::string name) : name_(std::move(name)) {
    JavaVM::RequireAttached("class " + name_);
    definition_ = JavaRegistry::FindClass(name_);
    if (!definition_) throw JavaException(kClassNotFound, name_);
}

JavaValue JavaClass::CallStaticWith(std::string_view method, const JavaArgs& args) const {
    // Checked on each call, since a handle made on an attached thread can be used on another.
    JavaVM::RequireAttached(name_ + "." + std::string(method));
    return definition_->CallStatic(method, args);
}

JavaValue JavaClass::GetStaticWith(std::string_view field) const {
    JavaVM::RequireAttached(name_ + "." + std::string(field));
    return definition_->GetStatic(field);
}

}  // namespace engine::android
