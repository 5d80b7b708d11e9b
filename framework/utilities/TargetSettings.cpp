#include "framework/utilities/TargetSettings.h"

#include "platform/data/SettingsRegistry.h"

ENGINE_REGISTER_SETTINGS(TargetSettings);
