#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/JavaValue.h"

namespace engine::android {

// Methods by name, each name with its overloads; a call runs the first
// overload whose parameter types the arguments fit.
class JavaMethodTable {
public:
    using Body = std::function<JavaValue(const JavaArgs& args)>;

    // parameters empty: the overload takes whatever it is given.
    void Add(std::string method, std::optional<std::vector<JavaType>> parameters, Body body);
    bool Has(std::string_view method) const { return methods_.contains(method); }
    // The overload's body, or null when none fits.
    const Body* Find(std::string_view method, const JavaArgs& args) const;

private:
    struct Overload {
        std::optional<std::vector<JavaType>> parameters;  // none: any arguments
        Body body;
    };
    std::map<std::string, std::vector<Overload>, std::less<>> methods_;
};

// A C++ stand-in for a Java class: its static methods by name and its static
// fields.
class JavaClassDefinition {
public:
    using Body = JavaMethodTable::Body;
    // Read each time the field is read, so a field can follow state that
    // tests reset.
    using FieldGetter = std::function<JavaValue()>;

    explicit JavaClassDefinition(std::string name) : name_(std::move(name)) {}

    // A method that takes whatever it is given (scripted fakes check for
    // themselves).
    JavaClassDefinition& Static(std::string method, Body body);
    // One overload with these parameter types; a call whose arguments fit
    // no overload of the name fails with NoSuchMethodError.
    JavaClassDefinition& Static(std::string method, std::vector<JavaType> parameters, Body body);
    JavaClassDefinition& StaticField(std::string field, FieldGetter getter);
    JavaClassDefinition& StaticField(std::string field, JavaValue value);

    const std::string& name() const { return name_; }
    bool HasStatic(std::string_view method) const { return methods_.Has(method); }
    // Runs the overload that fits; NoSuchMethodError when none does.
    JavaValue CallStatic(std::string_view method, const JavaArgs& args) const;
    // NoSuchFieldError for a field the class does not have.
    JavaValue GetStatic(std::string_view field) const;

private:
    std::string name_;
    JavaMethodTable methods_;
    std::map<std::string, FieldGetter, std::less<>> fields_;
};

// The instance methods of a C++-made Java class, found as Java finds them:
// by name and by the exact types of the arguments (a null fits a String or
// object parameter). Objects made over it (JavaObject) share it.
class JavaObjectDefinition {
public:
    using Body = JavaMethodTable::Body;

    explicit JavaObjectDefinition(std::string className) : className_(std::move(className)) {}

    JavaObjectDefinition& Method(std::string method, std::vector<JavaType> parameters, Body body);

    const std::string& className() const { return className_; }
    bool HasMethod(std::string_view method) const { return methods_.Has(method); }
    // Runs the method that fits; NoSuchMethodError when none does. What the
    // body throws passes to the caller.
    JavaValue Call(std::string_view method, const JavaArgs& args) const;

private:
    std::string className_;
    JavaMethodTable methods_;
};

// A Java interface: its method names, each with the argument forms it is
// declared in.
class JavaInterfaceDefinition {
public:
    explicit JavaInterfaceDefinition(std::string name) : name_(std::move(name)) {}

    JavaInterfaceDefinition& Method(std::string method, std::vector<JavaType> parameters);

    const std::string& name() const { return name_; }
    bool Declares(std::string_view method, const JavaArgs& args) const;

private:
    std::string name_;
    std::map<std::string, std::vector<std::vector<JavaType>>, std::less<>> methods_;
};

// Where Java classes and interfaces are found by name. The built-in ones are
// the desktop stand-ins of the device's libraries, registered by code at
// start-up; tests install scripted fakes over them. Thread-safe.
class JavaRegistry {
public:
    // Code, not state: never reset. A second built-in of a name replaces the first.
    static void AddBuiltIn(JavaClassDefinition definition);
    static void AddBuiltIn(JavaInterfaceDefinition definition);

    // Shadows any class or interface of the same name until removed or the
    // static state is reset; installing a name again replaces the fake.
    static void Install(JavaClassDefinition definition);
    static void Install(JavaInterfaceDefinition definition);
    // Removes the installed fake of that name, uncovering the built-in one.
    static void Remove(std::string_view name);

    static std::shared_ptr<const JavaClassDefinition> FindClass(std::string_view name);
    static std::shared_ptr<const JavaInterfaceDefinition> FindInterface(std::string_view name);
};

}  // namespace engine::android
