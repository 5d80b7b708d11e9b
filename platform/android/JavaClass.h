#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/android/JavaValue.h"

namespace engine::android {

class JavaClassDefinition;

// A handle to a Java class found by its full name ("com.example.Foo"), for
// calling its static methods by name. Once made, the handle keeps the class
// it found, as a loaded Java class stays loaded.
class JavaClass {
public:
    // Throws ClassNotFoundException for a name the registry does not know,
    // and IllegalStateException on a thread not attached to the VM.
    explicit JavaClass(std::string name);

    const std::string& name() const { return name_; }

    // R is void (the result is dropped), bool, std::int32_t, std::int64_t,
    // float, double, std::string, JavaStringArray or JavaObjectRef. A
    // missing method, arguments that fit none of its overloads or a result
    // of another type throw NoSuchMethodError; what the method throws passes
    // to the caller.
    template <class R = void, class... A>
    R CallStatic(std::string_view method, A&&... args) const {
        JavaValue result = CallStaticWith(method, MakeArgs(std::forward<A>(args)...));
        if constexpr (!std::is_void_v<R>) return FromJava<R>(result, name_ + "." + std::string(method));
    }
    JavaValue CallStaticWith(std::string_view method, const JavaArgs& args) const;

    // A static field's value as R (any type CallStatic returns but void). A
    // missing field, or one of another type, throws NoSuchFieldError.
    template <class R>
    R GetStatic(std::string_view field) const {
        JavaValue value = GetStaticWith(field);
        const std::string context = name_ + "." + std::string(field);
        if (!Holds<R>(value)) {
            throw JavaException(kNoSuchField,
                                context + " is " + ToString(TypeOf(value)) + ", not " + ToString(JavaTypeOf<R>()));
        }
        return FromJava<R>(value, context);
    }
    JavaValue GetStaticWith(std::string_view field) const;

private:
    std::string name_;
    std::shared_ptr<const JavaClassDefinition> definition_;
};

}  // namespace engine::android
