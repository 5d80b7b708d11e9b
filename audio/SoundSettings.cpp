/*
 * Registers the two sound settings components with the engine's component registry.
 */
#include "audio/SoundSettings.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SoundSettings);
ENGINE_REGISTER_COMPONENT(SoundsSettings);
