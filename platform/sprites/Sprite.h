#pragma once
#include "platform/sprites/BaseSprite.h"

namespace engine {

// The kit sprite: one quad of its sprite's picture, hung from the sprite's
// pivot and scaled by the kit scale.
class Sprite : public BaseSprite {
public:
    Rect LocalRect() const override;
    Bounds GetUntrimmedBounds() const override;
};

}  // namespace engine
