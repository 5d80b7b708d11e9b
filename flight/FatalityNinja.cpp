/*
 * Registers FatalityNinja as a component; its behaviour is inherited from FatalityTwerk.
 */
#include "flight/FatalityNinja.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FatalityNinja);
