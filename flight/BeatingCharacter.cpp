#include "flight/BeatingCharacter.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BeatingCharacter);
