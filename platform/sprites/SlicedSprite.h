#pragma once
#include <array>

#include "platform/sprites/BaseSprite.h"
#include "platform/sprites/SpriteAnchor.h"

namespace engine {

// One of the nine parts of a sliced sprite: where it goes (object space)
// and which part of the sheet it shows.
struct SpriteSlice {
    Rect rect;
    Rect uv;
};

// A sprite stretched to given dimensions while its borders keep their size
// (nine slices). Dimensions are in sprite pixels before the kit scale; a
// negative dimension is drawn as its positive size.
class SlicedSprite : public BaseSprite {
public:
    Vector2 dimensions() const { return dimensions_; }
    void SetDimensions(Vector2 d) { dimensions_ = d; }
    SpriteAnchor anchor() const { return anchor_; }
    void SetAnchor(SpriteAnchor a) { anchor_ = a; }
    // Borders in sprite pixels: the sprite's own from its collection unless
    // set here.
    float borderLeft() const;
    float borderRight() const;
    float borderTop() const;
    float borderBottom() const;
    void SetBorders(float left, float right, float top, float bottom);
    void UseSpriteBorders() { customBorders_ = false; }

    Rect LocalRect() const override;
    // Row by row from the bottom: lower-left, lower-middle, lower-right,
    // middle-left, ... Borders wider than the dimensions shrink to fit.
    std::array<SpriteSlice, 9> Slices() const;

    template <class V>
    void Fields(V& v) {
        BaseSprite::Fields(v);
        v("dimensions", dimensions_);
        v("anchor", anchor_);
    }

private:
    Vector2 dimensions_{50, 50};
    SpriteAnchor anchor_ = SpriteAnchor::MiddleCenter;
    bool customBorders_ = false;
    float borders_[4] = {0, 0, 0, 0};  // left, right, top, bottom
};

}  // namespace engine
