/*
 * Takes the drawn and untrimmed boxes from the current sprite's definition and applies the kit
 * scale; without a definition both use a default Rect.
 */
#include "platform/sprites/Sprite.h"

namespace engine {

Rect Sprite::LocalRect() const {
    const SpriteDefinition* d = CurrentSprite();
    return d ? Scaled(d->bounds()) : Rect{};
}

Bounds Sprite::GetUntrimmedBounds() const {
    const SpriteDefinition* d = CurrentSprite();
    Rect r = d ? Scaled(d->untrimmedBounds()) : Rect{};
    return Bounds({r.center().x, r.center().y, 0.0f}, {r.width, r.height, 0.0f});
}

}  // namespace engine
