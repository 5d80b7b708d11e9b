#include "progression/ShopItemSubscription.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ShopItemSubscription);
