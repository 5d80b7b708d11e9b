// The component types of this folder, as templates name them.
#include "platform/resources/ComponentRegistry.h"
#include "platform/text/TextMesh.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextMesh);

}  // namespace engine
