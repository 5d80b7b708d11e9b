/*
 * Registers the map window component, whose code is in its header.
 */
#include "screens/bigboard/BigboardMainViewRect.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BigboardMainViewRect);
