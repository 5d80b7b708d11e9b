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

// A C++ stand-in for a Java class: its static methods by name.
class JavaClassDefinition {
public:
    using Body = std::function<JavaValue(const JavaArgs& args)>;

    explicit JavaClassDefinition(std::string name) : name_(std::move(name)) {}

    // A method that takes whatever it is given (scripted fakes check for
    // themselves).
    JavaClassDefinition& Static(std::string method, Body body);
    // One overload with these parameter types; a call whose arguments fit
    // no overload of the name fails with NoSuchMethodError.
    JavaClassDefinition& Static(std::string method, std::vector<JavaType> parameters, Body body);

    const std::string& name() const { return name_; }
    bool HasStatic(std::string_view method) const;
    // Runs the overload that fits; NoSuchMethodError when none does.
    JavaValue CallStatic(std::string_view method, const JavaArgs& args) const;

private:
    struct Overload {
        std::optional<std::vector<JavaType>> parameters;  // none: any arguments
        Body body;
    };
    std::string name_;
    std::map<std::string, std::vector<Overload>, std::less<>> methods_;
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
