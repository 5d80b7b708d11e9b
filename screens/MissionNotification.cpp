#include "screens/MissionNotification.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(MissionNotification);
