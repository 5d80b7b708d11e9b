#include "framework/utilities/StorageUtility.h"

#include "platform/core/StaticState.h"
#include "platform/data/PlayerPrefs.h"

namespace Modules::General::Utilities::StorageUtility {

std::string AndroidPrefsStorage::Load(std::string_view key) { return engine::PlayerPrefs::GetString(key); }

void AndroidPrefsStorage::Save(std::string_view key, std::string_view value) {
    engine::PlayerPrefs::SetString(key, value);
}

void AndroidPrefsStorage::Remove(std::string_view key) {
    engine::PlayerPrefs::DeleteKey(key);
    engine::PlayerPrefs::Save();
}

StorageUtility::StorageUtility() : concreteStorage(std::make_unique<AndroidPrefsStorage>()) {
    concreteStorage->Initialize();
}

StorageUtility& StorageUtility::Instance() {
    static std::unique_ptr<StorageUtility> instance;
    static engine::StaticReset reset{"StorageUtility", [] { instance.reset(); }};
    if (!instance) instance.reset(new StorageUtility());
    return *instance;
}

}  // namespace Modules::General::Utilities::StorageUtility
