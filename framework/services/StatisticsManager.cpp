/*
 * Turns each property into a read or write of one stored setting, with no copy kept in the object.
 * The number setters go through SetIfChanged, while the switches and the country code are written
 * on every call. Only the level number announces its changes.
 */
#include "framework/services/StatisticsManager.h"

#include "framework/CustomPrefs.h"
#include "framework/init/InitQueueServiceRegistry.h"

namespace Modules::General {

INIT_QUEUE_REGISTER_SERVICE(StatisticsManager);

namespace {
// Counters are written only when they change.
bool SetIfChanged(const char* key, int defaultValue, int value) {
    // The default must equal the one the matching getter uses. With no level stored, setting 1
    // compares equal, so nothing is written and no event is raised; setting 2 does both.
    if (CustomPrefs::GetInt(key, defaultValue) == value) return false;
    CustomPrefs::SetInt(key, value);
    return true;
}
}  // namespace

// The three switches read as on until a value is stored.
bool StatisticsManager::IsVibrationEnabled() const { return CustomPrefs::GetBool(VibrationKey, true); }
void StatisticsManager::SetIsVibrationEnabled(bool value) { CustomPrefs::SetBool(VibrationKey, value); }
bool StatisticsManager::IsMusicEnabled() const { return CustomPrefs::GetBool(MusicKey, true); }
void StatisticsManager::SetIsMusicEnabled(bool value) { CustomPrefs::SetBool(MusicKey, value); }
bool StatisticsManager::IsSoundEnabled() const { return CustomPrefs::GetBool(SoundKey, true); }
void StatisticsManager::SetIsSoundEnabled(bool value) { CustomPrefs::SetBool(SoundKey, value); }

int StatisticsManager::CurrentLevelNumber() const { return CustomPrefs::GetInt(CurrentLevelNumberKey, 1); }
void StatisticsManager::SetCurrentLevelNumber(int value) {
    // Raised after the write, so a handler that calls CurrentLevelNumber already gets the new
    // value. A step down, such as 5 to 3, counts as a change too.
    if (SetIfChanged(CurrentLevelNumberKey, 1, value)) onCurrentLevelChanged_(value);
}
int StatisticsManager::CurrentKeysCount() const { return CustomPrefs::GetInt(CurrentKeysCountKey, 0); }
void StatisticsManager::SetCurrentKeysCount(int value) { SetIfChanged(CurrentKeysCountKey, 0, value); }
int StatisticsManager::CurrentStarsCount() const { return CustomPrefs::GetInt(CurrentStarsCountKey, 0); }
void StatisticsManager::SetCurrentStarsCount(int value) { SetIfChanged(CurrentStarsCountKey, 0, value); }
int StatisticsManager::SoftCurrency() const { return CustomPrefs::GetInt(SoftCurrencyKey, 0); }
void StatisticsManager::SetSoftCurrency(int value) { SetIfChanged(SoftCurrencyKey, 0, value); }

std::string StatisticsManager::CountryCode() const { return CustomPrefs::GetString(CountryCodeKey, ""); }
void StatisticsManager::SetCountryCode(const std::string& value) { CustomPrefs::SetString(CountryCodeKey, value); }
// CountryCode returns a std::string, so this compares text and not pointers; "CN" gives false.
bool StatisticsManager::IsLocatedInChina() const { return CountryCode() == ChinaCountryCode; }

}  // namespace Modules::General
