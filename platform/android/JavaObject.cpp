/*
 * Dispatches instance calls in two ways. An object with a definition looks the method up there,
 * while a proxy checks the call against its interface and passes it to the subclass's Invoke.
 */
#include "platform/android/JavaObject.h"

#include "platform/android/JavaRegistry.h"
#include "platform/android/JavaVM.h"

namespace engine::android {

JavaObject::JavaObject(std::string className) : className_(std::move(className)) {}

// The name is read before the definition is moved, which relies on className_ being declared ahead
// of definition_. A null definition gives a plain java.lang.Object whose calls all end in
// NoSuchMethodError.
JavaObject::JavaObject(std::shared_ptr<const JavaObjectDefinition> definition)
    : className_(definition ? definition->className() : std::string("java.lang.Object")),
      definition_(std::move(definition)) {}

JavaObject::~JavaObject() = default;

JavaValue JavaObject::Call(std::string_view method, const JavaArgs& args) {
    JavaVM::RequireAttached(className_ + "." + std::string(method));
    if (definition_) return definition_->Call(method, args);
    throw JavaException(kNoSuchMethod, "no method " + className_ + "." + std::string(method) + SignatureText(args));
}

// The name is moved into the base, so the body must read it back through className().
JavaProxy::JavaProxy(std::string interfaceName) : JavaObject(std::move(interfaceName)) {
    JavaVM::RequireAttached("proxy of " + className());
    interface_ = JavaRegistry::FindInterface(className());
    if (!interface_) throw JavaException(kClassNotFound, className());
}

JavaProxy::~JavaProxy() = default;

JavaValue JavaProxy::Call(std::string_view method, const JavaArgs& args) {
    if (!interface_->Declares(method, args)) {
        throw JavaException(kNoSuchMethod,
                            "no method " + className() + "." + std::string(method) + SignatureText(args));
    }
    return Invoke(method, args);
}

}  // namespace engine::android
