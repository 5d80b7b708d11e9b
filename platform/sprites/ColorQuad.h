#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/sprites/Renderer.h"
#include "platform/sprites/SpriteAnchor.h"

namespace engine {

// A plain coloured quad: size x sizeMultiplier, hung by its anchor, tinted;
// an optional texture is placed by scale and offset.
class ColorQuad : public Renderer {
public:
    SpriteAnchor anchor = SpriteAnchor::MiddleCenter;
    Vector2 size{100, 100};
    float sizeMultiplier = 1.0f;
    Vector2 scale{1, 1};   // texture tiling
    Vector2 offset{0, 0};  // texture offset

    Color TintColor() const { return tintColor_; }
    void SetTintColor(Color c) { tintColor_ = c; }

    Rect LocalRect() const { return AnchoredRect(size * sizeMultiplier, anchor); }
    Bounds bounds() const override;

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("anchor", anchor);
        v("size", size);
        v("sizeMultiplier", sizeMultiplier);
        v("tintColor", tintColor_);
        v("scale", scale);
        v("offset", offset);
    }

private:
    Color tintColor_ = Color::white();
};

}  // namespace engine
