// The component types of this folder, as templates name them.
#include "platform/input/BoxCollider.h"
#include "platform/input/UICamera.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);
ENGINE_REGISTER_COMPONENT(UIItem);
ENGINE_REGISTER_COMPONENT(UICamera);

}  // namespace engine
