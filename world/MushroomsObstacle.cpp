/*
 * Registers the mushrooms bouncer as a component; its behaviour is entirely inherited.
 */
#include "world/MushroomsObstacle.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(MushroomsObstacle);
