/*
 * Keeps the player's vibration switch in the stored preferences and the last played pattern in
 * memory. PlayVibration reads the switch on each call, so a change takes effect from the next one.
 */
#include "monetization/KXVibrationManager.h"

#include <optional>

#include "framework/CustomPrefs.h"
#include "platform/core/StaticState.h"

namespace {
std::optional<bool> isAnyVibrationAvailable;
VibrationType lastPlayedVibration = VibrationType::None;
// Forgets only what is in memory. The stored switch keeps its value through a reset.
engine::StaticReset reset_{"KXVibrationManager", [] {
                               isAnyVibrationAvailable.reset();
                               lastPlayedVibration = VibrationType::None;
                           }};
}  // namespace

bool KXVibrationManager::IsVibrationEnabled() { return CustomPrefs::GetBool(VIBRATION_KEY, true); }

void KXVibrationManager::SetIsVibrationEnabled(bool value) { CustomPrefs::SetBool(VIBRATION_KEY, value); }

bool KXVibrationManager::IsAnyVibrationAvailable() {
    if (!isAnyVibrationAvailable) isAnyVibrationAvailable = true;
    return *isAnyVibrationAvailable;
}

bool KXVibrationManager::IsVibrationAvailable(VibrationType) { return false; }

// With the switch off the earlier pattern stays, so LastPlayedVibration does not show the refused
// one.
void KXVibrationManager::PlayVibration(VibrationType vibrationType) {
    if (IsVibrationEnabled()) lastPlayedVibration = vibrationType;
}

VibrationType KXVibrationManager::LastPlayedVibration() { return lastPlayedVibration; }
