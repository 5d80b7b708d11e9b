// The component types of this folder, as templates name them.
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);
ENGINE_REGISTER_COMPONENT(Camera2D);

}  // namespace engine
