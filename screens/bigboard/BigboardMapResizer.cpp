/*
 * Registers the map resizer, whose header gives it no fields.
 */
#include "screens/bigboard/BigboardMapResizer.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BigboardMapResizer);
