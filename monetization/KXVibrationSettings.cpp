/*
 * Looks up Android haptic presets by vibration type, through a map copied from the settings list
 * on the first lookup. Edits to the list after that stay unseen until SetDefaultAndroidPresets
 * runs again.
 */
#include "monetization/KXVibrationSettings.h"

#include "platform/core/EnumNames.h"
#include "platform/core/Exceptions.h"
#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_SETTINGS(KXVibrationSettings);

const std::map<VibrationType, AndroidVibrationPreset>& KXVibrationSettings::DefaultAndroidPresets() {
    if (!defaultAndroidPresets) SetDefaultAndroidPresets();
    return *defaultAndroidPresets;
}

void KXVibrationSettings::SetDefaultAndroidPresets() {
    std::map<VibrationType, AndroidVibrationPreset> presets;
    for (const auto& preset : vibrationSettingsList) presets[preset.type] = preset;
    defaultAndroidPresets = std::move(presets);
}

const AndroidVibrationPreset& KXVibrationSettings::GetAndroidVibrationPreset(VibrationType type) {
    const auto& presets = DefaultAndroidPresets();
    auto it = presets.find(type);
    if (it == presets.end()) {
        throw engine::KeyNotFoundException("The given key '" + engine::EnumToString(type) +
                                           "' was not present in the dictionary.");
    }
    // The reference points into the stored map, so the next SetDefaultAndroidPresets call ends its
    // validity.
    return it->second;
}
