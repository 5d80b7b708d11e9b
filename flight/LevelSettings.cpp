/*
 * Registers the LevelSettings type with the engine's settings registry.
 */
#include "flight/LevelSettings.h"

#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_SETTINGS(LevelSettings);
