/*
 * Turns the type names stored in the settings asset back into types. Records register themselves
 * by name during static initialisation, and GetAllTestDataTypes later resolves the asset's list
 * through that map. The map is guarded by a mutex; the list in the asset is not.
 */
#include "framework/abstraction/RequiredAbDataStorage.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_SETTINGS(Modules::General::Abstraction::RequiredAbDataStorage);

namespace Modules::General::Abstraction {
namespace {

// Code, not state: filled at start-up, never reset.
struct Marked {
    std::mutex mutex;
    // std::less<> allows a lookup by string_view without building a string.
    std::map<std::string, Trellis::Type, std::less<>> byName;
};

// Made on first use, because registrations run from static initialisers whose order across source
// files is not fixed.
Marked& marked() {
    static Marked m;
    return m;
}

}  // namespace

bool RequiredAbData::Register(Trellis::Type type) {
    Marked& m = marked();
    std::lock_guard lock(m.mutex);
    // Registering a type again overwrites its own entry.
    m.byName[StoredName(type)] = type;
    return true;
}

Trellis::Type RequiredAbData::Find(const std::string& name) {
    Marked& m = marked();
    std::lock_guard lock(m.mutex);
    auto it = m.byName.find(name);
    if (it != m.byName.end()) return it->second;
    // The full name is tried first, then the part before the first comma: "A.B, Lib" falls back to
    // "A.B".
    const std::size_t comma = name.find(',');
    if (comma == std::string::npos) return nullptr;
    it = m.byName.find(std::string_view(name).substr(0, comma));
    return it != m.byName.end() ? it->second : nullptr;
}

std::string RequiredAbData::StoredName(Trellis::Type type) { return type ? type->FullName() : std::string(); }

void RequiredAbDataStorage::AddTestData(Trellis::Type type) {
    if (!type) return;
    const std::string name = RequiredAbData::StoredName(type);
    if (std::find(requiredAbDataClasses.begin(), requiredAbDataClasses.end(), name) == requiredAbDataClasses.end()) {
        requiredAbDataClasses.push_back(name);
    }
}

void RequiredAbDataStorage::RemoveTestData(Trellis::Type type) {
    if (!type) return;
    // Only the first match is erased.
    auto it = std::find(requiredAbDataClasses.begin(), requiredAbDataClasses.end(), RequiredAbData::StoredName(type));
    if (it != requiredAbDataClasses.end()) requiredAbDataClasses.erase(it);
}

std::vector<Trellis::Type> RequiredAbDataStorage::GetAllTestDataTypes() const {
    std::vector<Trellis::Type> types;
    types.reserve(requiredAbDataClasses.size());
    // Unresolved names stay as null, so index i here matches index i in the list; callers check
    // each entry.
    for (const auto& name : requiredAbDataClasses) types.push_back(RequiredAbData::Find(name));
    return types;
}

}  // namespace Modules::General::Abstraction
