// The component types of this folder, as templates name them.
#include "platform/anim/SkeletonAnimation.h"
#include "platform/resources/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonAnimation);

}  // namespace engine
