/*
 * Forwards text loads, saves and removals to CustomPrefs through a storage interface, reached by
 * one shared object that is built on first use.
 */
#include "framework/utilities/StorageUtility.h"

#include "framework/CustomPrefs.h"
#include "platform/core/StaticState.h"

namespace Modules::General::Utilities::StorageUtility {

std::string AndroidPrefsStorage::Load(std::string_view key) { return CustomPrefs::GetString(key); }

void AndroidPrefsStorage::Save(std::string_view key, std::string_view value) { CustomPrefs::SetString(key, value); }

// DeleteKey flushes at once.
void AndroidPrefsStorage::Remove(std::string_view key) { CustomPrefs::DeleteKey(key); }

StorageUtility::StorageUtility() : concreteStorage(std::make_unique<AndroidPrefsStorage>()) {
    concreteStorage->Initialize();
}

StorageUtility& StorageUtility::Instance() {
    static std::unique_ptr<StorageUtility> instance;
    // Registered on the first call. A reset destroys the object, so references obtained earlier
    // dangle; the next call builds a new one.
    static engine::StaticReset reset{"StorageUtility", [] { instance.reset(); }};
    if (!instance) instance.reset(new StorageUtility());
    return *instance;
}

}  // namespace Modules::General::Utilities::StorageUtility
