/*
 * Holds the class and interface definitions in two layers, built-in and installed, and resolves
 * calls on them. Lookups try the installed layer first, and a reset empties only that layer. One
 * mutex guards the four tables, but it is held only while a table is read or changed, so method
 * bodies and field getters run without it. Definitions become const once stored and are shared
 * with whoever found them.
 */
#include "platform/android/JavaRegistry.h"

#include <mutex>

#include "platform/core/StaticState.h"

namespace engine::android {
namespace {

// std::less<> allows lookups by string_view without building a std::string.
template <class D>
using Table = std::map<std::string, std::shared_ptr<const D>, std::less<>>;

struct Registry {
    std::mutex mutex;
    Table<JavaClassDefinition> builtInClasses;
    Table<JavaInterfaceDefinition> builtInInterfaces;
    Table<JavaClassDefinition> installedClasses;
    Table<JavaInterfaceDefinition> installedInterfaces;
};

// Created on first use, because static initialisers in other source files add built-ins and their
// order relative to this file is not fixed.
Registry& registry() {
    static Registry r;
    return r;
}

StaticReset reset_{"engine::android::JavaRegistry", [] {
                       Registry& r = registry();
                       std::lock_guard lock(r.mutex);
                       r.installedClasses.clear();
                       r.installedInterfaces.clear();
                   }};

// Stores the definition under its own name, replacing an earlier one in the same table. Holders of
// the replaced definition keep it alive through their shared_ptr.
template <class D>
void Put(Table<D> Registry::*table, D definition) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Copied out first: the assignment evaluates its right side, which moves the definition away,
    // before the index on the left.
    std::string name = definition.name();
    (r.*table)[std::move(name)] = std::make_shared<const D>(std::move(definition));
}

// Returns a shared_ptr rather than a reference, so the result outlives the lock and a later
// removal or replacement. An unknown name gives null, which JavaClass and JavaProxy turn into
// ClassNotFoundException.
template <class D>
std::shared_ptr<const D> Find(Table<D> Registry::*installed, Table<D> Registry::*builtIn, std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = (r.*installed).find(name); it != (r.*installed).end()) return it->second;
    if (auto it = (r.*builtIn).find(name); it != (r.*builtIn).end()) return it->second;
    return nullptr;
}

// Goes through an iterator because erasing by a string_view key needs C++23. An absent name is
// ignored. The caller must hold the registry's mutex.
template <class D>
void Erase(Table<D>& table, std::string_view name) {
    if (auto it = table.find(name); it != table.end()) table.erase(it);
}

}  // namespace

// [SECTION] Definitions

void JavaMethodTable::Add(std::string method, std::optional<std::vector<JavaType>> parameters, Body body) {
    // Adding a name again appends an overload and does not replace the earlier one.
    methods_[std::move(method)].push_back({std::move(parameters), std::move(body)});
}

const JavaMethodTable::Body* JavaMethodTable::Find(std::string_view method, const JavaArgs& args) const {
    auto it = methods_.find(method);
    if (it == methods_.end()) return nullptr;
    for (const auto& overload : it->second) {
        // Overloads are tried in the order they were added, so one without a parameter list hides
        // those added after it. An empty list is not the same as no list: it still goes through
        // Fits.
        if (!overload.parameters || Fits(*overload.parameters, args)) return &overload.body;
    }
    return nullptr;
}

JavaClassDefinition& JavaClassDefinition::Static(std::string method, Body body) {
    methods_.Add(std::move(method), std::nullopt, std::move(body));
    return *this;
}

JavaClassDefinition& JavaClassDefinition::Static(std::string method, std::vector<JavaType> parameters, Body body) {
    methods_.Add(std::move(method), std::move(parameters), std::move(body));
    return *this;
}

// Unlike methods, a field set twice keeps only the last getter.
JavaClassDefinition& JavaClassDefinition::StaticField(std::string field, FieldGetter getter) {
    fields_[std::move(field)] = std::move(getter);
    return *this;
}

JavaClassDefinition& JavaClassDefinition::StaticField(std::string field, JavaValue value) {
    // Wraps the fixed value in a getter that returns a copy on each read, so GetStatic has a
    // single path for both kinds of field.
    return StaticField(std::move(field), [value = std::move(value)] { return value; });
}

JavaValue JavaClassDefinition::CallStatic(std::string_view method, const JavaArgs& args) const {
    if (const Body* body = methods_.Find(method, args)) return (*body)(args);
    // Reached both for an unknown name and for arguments that fit no overload; the argument
    // signature in the message helps to tell which.
    throw JavaException(kNoSuchMethod, "no static method " + name_ + "." + std::string(method) + SignatureText(args));
}

JavaValue JavaClassDefinition::GetStatic(std::string_view field) const {
    auto it = fields_.find(field);
    if (it == fields_.end()) throw JavaException(kNoSuchField, "no static field " + name_ + "." + std::string(field));
    return it->second();
}

JavaObjectDefinition& JavaObjectDefinition::Method(std::string method, std::vector<JavaType> parameters, Body body) {
    methods_.Add(std::move(method), std::move(parameters), std::move(body));
    return *this;
}

JavaValue JavaObjectDefinition::Call(std::string_view method, const JavaArgs& args) const {
    if (const Body* body = methods_.Find(method, args)) return (*body)(args);
    throw JavaException(kNoSuchMethod, "no method " + className_ + "." + std::string(method) + SignatureText(args));
}

JavaInterfaceDefinition& JavaInterfaceDefinition::Method(std::string method, std::vector<JavaType> parameters) {
    methods_[std::move(method)].push_back(std::move(parameters));
    return *this;
}

// Unlike JavaMethodTable, an interface has no form that accepts anything: a method declared with
// only a String form is refused when called with an Int.
bool JavaInterfaceDefinition::Declares(std::string_view method, const JavaArgs& args) const {
    auto it = methods_.find(method);
    if (it == methods_.end()) return false;
    for (const auto& form : it->second) {
        if (Fits(form, args)) return true;
    }
    return false;
}

// [SECTION] Registry

void JavaRegistry::AddBuiltIn(JavaClassDefinition d) { Put(&Registry::builtInClasses, std::move(d)); }
void JavaRegistry::AddBuiltIn(JavaInterfaceDefinition d) { Put(&Registry::builtInInterfaces, std::move(d)); }
void JavaRegistry::Install(JavaClassDefinition d) { Put(&Registry::installedClasses, std::move(d)); }
void JavaRegistry::Install(JavaInterfaceDefinition d) { Put(&Registry::installedInterfaces, std::move(d)); }

// Clears the name from both installed tables, as a class and an interface may share it. Built-ins
// are not touched, and handles that already found the fake go on using it.
void JavaRegistry::Remove(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Erase(r.installedClasses, name);
    Erase(r.installedInterfaces, name);
}

std::shared_ptr<const JavaClassDefinition> JavaRegistry::FindClass(std::string_view name) {
    return Find(&Registry::installedClasses, &Registry::builtInClasses, name);
}

std::shared_ptr<const JavaInterfaceDefinition> JavaRegistry::FindInterface(std::string_view name) {
    return Find(&Registry::installedInterfaces, &Registry::builtInInterfaces, name);
}

}  // namespace engine::android
