/*
 * Works out the box and tile counts of a repeated sprite, reading the tile size from the current
 * sprite on each call.
 */
#include "platform/sprites/TiledSprite.h"

#include "platform/math/Mathf.h"

namespace engine {

Rect TiledSprite::LocalRect() const { return Scaled(AnchoredRect(dimensions_, anchor_)); }

int TiledSprite::TilesX() const {
    const SpriteDefinition* d = CurrentSprite();
    if (!d || d->size.x <= 0.0f) return 0;
    // A width of 120 over 50 pixel tiles gives 2.4, so 3 columns.
    return static_cast<int>(Mathf::Ceil(Mathf::Abs(dimensions_.x) / d->size.x));
}

int TiledSprite::TilesY() const {
    const SpriteDefinition* d = CurrentSprite();
    if (!d || d->size.y <= 0.0f) return 0;
    return static_cast<int>(Mathf::Ceil(Mathf::Abs(dimensions_.y) / d->size.y));
}

}  // namespace engine
