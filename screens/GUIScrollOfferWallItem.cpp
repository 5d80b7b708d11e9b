/*
 * Registers GUIScrollOfferWallItem as a component; its methods are defined in
 * GUIScrollItemKinds.cpp.
 */
#include "screens/GUIScrollOfferWallItem.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GUIScrollOfferWallItem);
