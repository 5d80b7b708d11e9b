/*
 * Forwards key-value calls to the engine's PlayerPrefs and keeps no state of its own, so separate
 * instances work on the same entries.
 */
#include "host/Storage/PrefsStorage.h"

#include "platform/prefs/PlayerPrefs.h"

namespace Modules::Trellis::Storage {

using engine::PlayerPrefs;

bool PrefsStorage::ContainsKey(const std::string& key) { return PlayerPrefs::HasKey(key); }

bool PrefsStorage::Remove(const std::string& key) {
    // Tested before the deletion so that the caller learns whether there was anything to remove.
    if (!PlayerPrefs::HasKey(key)) return false;
    PlayerPrefs::DeleteKey(key);
    return true;
}

bool PrefsStorage::TryGetValue(const std::string& key, std::string& value) {
    if (!PlayerPrefs::HasKey(key)) {
        // Emptied so that no earlier text stays in the caller's string.
        value.clear();
        return false;
    }
    value = PlayerPrefs::GetString(key);
    return true;
}

void PrefsStorage::Save() { PlayerPrefs::Save(); }

std::string PrefsStorage::Get(const std::string& key) { return PlayerPrefs::GetString(key); }

void PrefsStorage::Set(const std::string& key, const std::string& value) { PlayerPrefs::SetString(key, value); }

}  // namespace Modules::Trellis::Storage
