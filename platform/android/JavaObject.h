#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/android/JavaValue.h"

namespace engine::android {

class JavaInterfaceDefinition;
class JavaObjectDefinition;

// An object on the Java side, held through JavaObjectRef for as long as
// either side keeps it.
class JavaObject : public std::enable_shared_from_this<JavaObject> {
public:
    // A plain object: it has no methods.
    explicit JavaObject(std::string className);
    // An object of a C++-made class, whose methods it answers.
    explicit JavaObject(std::shared_ptr<const JavaObjectDefinition> definition);
    virtual ~JavaObject();
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    const std::string& className() const { return className_; }

    // An instance method by name, as Java code calls it: found by name and
    // argument types in the object's definition. A plain object has none;
    // a missing method throws NoSuchMethodError, and a thread not attached
    // to the VM gets IllegalStateException.
    virtual JavaValue Call(std::string_view method, const JavaArgs& args);

    template <class R = void, class... A>
    R CallMethod(std::string_view method, A&&... args) {
        JavaValue result = Call(method, MakeArgs(std::forward<A>(args)...));
        if constexpr (!std::is_void_v<R>) return FromJava<R>(result, className_ + "." + std::string(method));
    }

private:
    std::string className_;
    std::shared_ptr<const JavaObjectDefinition> definition_;
};

// A C++ object that Java code sees as an implementation of a Java interface
// named at construction. Java calls reach Invoke only for a method and an
// argument form the interface declares; any other call is refused with
// NoSuchMethodError before it gets here.
class JavaProxy : public JavaObject {
public:
    // Throws ClassNotFoundException for an interface the registry does not
    // know, and IllegalStateException on a thread not attached to the VM.
    explicit JavaProxy(std::string interfaceName);
    ~JavaProxy() override;

    const std::string& interfaceName() const { return className(); }

    JavaValue Call(std::string_view method, const JavaArgs& args) final;

protected:
    virtual JavaValue Invoke(std::string_view method, const JavaArgs& args) = 0;

private:
    std::shared_ptr<const JavaInterfaceDefinition> interface_;
};

}  // namespace engine::android
