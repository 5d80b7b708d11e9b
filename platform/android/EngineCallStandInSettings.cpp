/*
 * Hands the settings struct to the settings registry through its registration macro.
 */
#include "platform/android/EngineCallStandInSettings.h"

#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_SETTINGS(engine::android::EngineCallStandInSettings);
