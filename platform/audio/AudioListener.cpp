/*
 * Registers AudioListener as a component; its methods are inline in the header.
 */
#include "platform/audio/AudioListener.h"

#include "platform/resources/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener);

}  // namespace engine
