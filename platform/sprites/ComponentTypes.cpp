// The component types of this folder, as templates name them.
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/TiledSprite.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Sprite);
ENGINE_REGISTER_COMPONENT(SlicedSprite);
ENGINE_REGISTER_COMPONENT(TiledSprite);
ENGINE_REGISTER_COMPONENT(ColorQuad);

}  // namespace engine
