#include "progression/GiftManager.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GiftManager);
