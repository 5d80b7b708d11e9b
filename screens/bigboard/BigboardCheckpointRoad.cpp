/*
 * Registers the road and location components declared in the header.
 */
#include "screens/bigboard/BigboardCheckpointRoad.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BigboardCheckpointRoad);
ENGINE_REGISTER_COMPONENT(BigboardLocationInfo);
