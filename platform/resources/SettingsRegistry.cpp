/*
 * Keeps one process-wide table of settings types by name, filled by Register and searched by Find.
 */
#include "platform/resources/SettingsRegistry.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace engine {
namespace {
std::map<std::string, SettingsRegistry::Entry, std::less<>>& table() {
    // Created at first use, so registrations made during static initialization find it ready
    // whatever their order.
    static std::map<std::string, SettingsRegistry::Entry, std::less<>> t;
    return t;
}
}  // namespace

const SettingsRegistry::Entry& SettingsRegistry::Register(Entry entry) {
    auto& t = table();
    if (auto it = t.find(entry.name); it != t.end()) {
        // The same check function means the same type registered again, which is harmless.
        if (it->second.check == entry.check) return it->second;
        throw std::logic_error("Settings type '" + entry.name + "' is registered by two different types");
    }
    std::string name = entry.name;
    return t.emplace(std::move(name), std::move(entry)).first->second;
}

const SettingsRegistry::Entry* SettingsRegistry::Find(std::string_view name) {
    auto& t = table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

}  // namespace engine
