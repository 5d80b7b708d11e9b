#include "platform/resources/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace engine {
namespace {

// Function-local so registrations from other files' static set-up find it
// ready whatever the order of initialisation.
std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>& table() {
    static std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> t;
    return t;
}

}  // namespace

const ComponentType& ComponentRegistry::Register(ComponentType type) {
    auto& t = table();
    if (auto it = t.find(type.name); it != t.end()) {
        // The same type registered twice (a header included in two files) is harmless.
        if (it->second->create == type.create) return *it->second;
        throw std::logic_error("Component type '" + type.name + "' is registered by two different types");
    }
    std::string name = type.name;
    auto& slot = t[name];
    slot = std::make_unique<ComponentType>(std::move(type));
    return *slot;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& t = table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, type] : table()) out.push_back(name);
    return out;
}

}  // namespace engine
