/*
 * Keeps one process-wide map from a type to its member table and answers lookups by name from it.
 * The name lookups on ReflectionHelper first fetch the table through MemberRegistry::Find, then
 * scan the matching member list in registration order. A type must be registered before a lookup
 * can find it.
 */
#include "host/Reflection/ReflectionHelper.h"

#include <mutex>
#include <unordered_map>

namespace Modules::Trellis::Reflection {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<Type, std::shared_ptr<const MemberTable>> tables;
};

// A function-local static is built on first use, so registrations made by static initialisers in
// other source files work in whatever order those run.
Registry& registry() {
    static Registry r;
    return r;
}

template <class I>
const I* FindByName(const std::vector<I>& members, bool isStatic, std::string_view name) {
    for (const auto& m : members) {
        if (m.IsStatic == isStatic && m.Name == name) return &m;
    }
    return nullptr;
}

}  // namespace

const MemberTable* MemberRegistry::Find(Type type) {
    if (!type) return nullptr;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.tables.find(type);
    // The lock ends on return, so the pointer is valid only while this table stays registered for
    // the type.
    return it == r.tables.end() ? nullptr : it->second.get();
}

bool MemberRegistry::Register(Type type, std::shared_ptr<const MemberTable> table) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering a type again replaces its earlier table.
    r.tables[type] = std::move(table);
    return true;
}

Type MemberRegistry::FindType(std::string_view fullName) {
    fullName = fullName.substr(0, fullName.find(','));
    while (!fullName.empty() && fullName.back() == ' ') fullName.remove_suffix(1);
    if (fullName.empty()) return nullptr;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& [type, table] : r.tables) {
        if (type && type->FullName() == fullName) return type;
    }
    return nullptr;
}

const PropertyInfo* ReflectionHelper::GetPropertyInfo(Type type, Target obj, std::string_view name) {
    const MemberTable* table = MemberRegistry::Find(type);
    // A null object selects static members, because !obj is passed as isStatic.
    return table ? FindByName(table->properties, !obj, name) : nullptr;
}

const FieldInfo* ReflectionHelper::GetFieldInfo(Type type, Target obj, std::string_view name) {
    const MemberTable* table = MemberRegistry::Find(type);
    return table ? FindByName(table->fields, !obj, name) : nullptr;
}

const MethodInfo* ReflectionHelper::FindMethod(Type type, std::string_view methodName, BindingFlags flags) {
    const MemberTable* table = MemberRegistry::Find(type);
    if (!table) return nullptr;
    for (const auto& m : table->methods) {
        if (m.Name != methodName) continue;
        // The flags need one of each pair: Instance | Public is 20 and finds public instance
        // methods, while Default finds none.
        if (!HasFlag(flags, m.IsStatic ? BindingFlags::Static : BindingFlags::Instance)) continue;
        if (!HasFlag(flags, m.IsPublic ? BindingFlags::Public : BindingFlags::NonPublic)) continue;
        return &m;
    }
    return nullptr;
}

DynamicMethod ReflectionHelper::CreateDelegateToMethod(Type type, std::string_view methodName,
                                                       BindingFlags bindingFlags) {
    const MethodInfo* m = FindMethod(type, methodName, bindingFlags);
    // An instance method gives an empty DynamicMethod, since Invoke passes a null object.
    return DynamicMethod(m && m->IsStatic ? m : nullptr);
}

void* ReflectionHelper::Object(Type type, Target obj) {
    if (!obj) return nullptr;
    void* converted = obj.type ? obj.type->CastTo(obj.ptr, type) : nullptr;
    if (!converted) throw engine::ArgumentException("Object does not match target type.");
    return converted;
}

}  // namespace Modules::Trellis::Reflection
