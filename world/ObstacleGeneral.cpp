#include "world/ObstacleGeneral.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ObstacleGeneral);
