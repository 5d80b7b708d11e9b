/*
 * Registers the layout-cell mask as a component, and nothing more.
 */
#include "guikit/sprites/UIMask.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UIMask);
