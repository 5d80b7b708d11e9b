#include "platform/audio/AudioListener.h"

#include "platform/data/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener);

}  // namespace engine
