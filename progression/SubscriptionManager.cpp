#include "progression/SubscriptionManager.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SubscriptionManager);
