/*
 * Registers the TargetSettings type with the settings registry at file scope.
 */
#include "framework/utilities/TargetSettings.h"

#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_SETTINGS(TargetSettings);
