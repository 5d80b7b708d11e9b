/*
 * Registers the slicing settings type with the engine's settings registry.
 */
#include "guikit/tm/KXSlicingSettings.h"

#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_SETTINGS(KXSlicingSettings);
