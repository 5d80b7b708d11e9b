#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "framework/ScriptableSingleton.h"
#include "monetization/VibrationType.h"

// One pulse of a haptic pattern on Android.
struct AndroidVibrationPreset {
    VibrationType type = VibrationType::None;
    std::int64_t milliseconds = 0;
    int amplitude = 0;
    bool lowAmplitude = false;
    bool disabled = false;

    AndroidVibrationPreset() = default;
    AndroidVibrationPreset(VibrationType type, std::int64_t milliseconds, int amplitude, bool lowAmplitude,
                           bool disabled)
        : type(type),
          milliseconds(milliseconds),
          amplitude(amplitude),
          lowAmplitude(lowAmplitude),
          disabled(disabled) {}

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("milliseconds", milliseconds);
        v("amplitude", amplitude);
        v("lowAmplitude", lowAmplitude);
        v("disabled", disabled);
    }
};

// The haptics settings asset. Nothing in the game reads it yet.
struct KXVibrationSettings : ScriptableSingleton<KXVibrationSettings> {
    bool isVibrationOn = false;
    std::vector<AndroidVibrationPreset> vibrationSettingsList;

    // The presets by type, built from the list on first use.
    const std::map<VibrationType, AndroidVibrationPreset>& DefaultAndroidPresets();
    // Rebuilds the map; a later preset of a type replaces an earlier one.
    void SetDefaultAndroidPresets();
    bool IsVibrationOn() const { return isVibrationOn; }
    // Throws engine::KeyNotFoundException for a type without preset.
    const AndroidVibrationPreset& GetAndroidVibrationPreset(VibrationType type);

    template <class V>
    void Fields(V& v) {
        v("isVibrationOn", isVibrationOn);
        v("vibrationSettingsList", vibrationSettingsList);
    }

private:
    std::optional<std::map<VibrationType, AndroidVibrationPreset>> defaultAndroidPresets;
};
