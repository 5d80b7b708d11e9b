#include "screens/GUIScrollItem.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GUIScrollItem);
