#pragma once
#include "platform/sprites/BaseSprite.h"
#include "platform/sprites/SpriteAnchor.h"

namespace engine {

// A sprite repeated over given dimensions (sprite pixels before the kit
// scale; negative values are drawn as positive). The last row and column
// are cut where the dimensions end.
class TiledSprite : public BaseSprite {
public:
    Vector2 dimensions() const { return dimensions_; }
    void SetDimensions(Vector2 d) { dimensions_ = d; }
    SpriteAnchor anchor() const { return anchor_; }
    void SetAnchor(SpriteAnchor a) { anchor_ = a; }

    Rect LocalRect() const override;
    // Tiles across and up (partial tiles count); 0 without a sprite.
    int TilesX() const;
    int TilesY() const;

    template <class V>
    void Fields(V& v) {
        BaseSprite::Fields(v);
        v("dimensions", dimensions_);
        v("anchor", anchor_);
    }

private:
    Vector2 dimensions_{50, 50};
    SpriteAnchor anchor_ = SpriteAnchor::LowerLeft;
};

}  // namespace engine
