#include "flight/DeadCharacter.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(DeadCharacter);
