/*
 * Cuts a resizable sprite into nine pieces with two parallel sets of cuts: positions in object
 * space from the dimensions, and sheet coordinates from the sprite's definition. The border
 * getters feed both sets, giving the custom values if set, else the definition's, else 0 without a
 * sprite. The kit scale is applied last, so the borders grow with it too.
 */
#include "platform/sprites/SlicedSprite.h"

#include "platform/math/Mathf.h"

namespace engine {

float SlicedSprite::borderLeft() const {
    const SpriteDefinition* d = CurrentSprite();
    return customBorders_ ? borders_[0] : (d ? d->borderLeft : 0.0f);
}
float SlicedSprite::borderRight() const {
    const SpriteDefinition* d = CurrentSprite();
    return customBorders_ ? borders_[1] : (d ? d->borderRight : 0.0f);
}
float SlicedSprite::borderTop() const {
    const SpriteDefinition* d = CurrentSprite();
    return customBorders_ ? borders_[2] : (d ? d->borderTop : 0.0f);
}
float SlicedSprite::borderBottom() const {
    const SpriteDefinition* d = CurrentSprite();
    return customBorders_ ? borders_[3] : (d ? d->borderBottom : 0.0f);
}

void SlicedSprite::SetBorders(float left, float right, float top, float bottom) {
    customBorders_ = true;
    // A negative border would push its cut outside the rectangle, so it is stored as 0.
    borders_[0] = Mathf::Max(0.0f, left);
    borders_[1] = Mathf::Max(0.0f, right);
    borders_[2] = Mathf::Max(0.0f, top);
    borders_[3] = Mathf::Max(0.0f, bottom);
}

Rect SlicedSprite::LocalRect() const { return Scaled(AnchoredRect(dimensions_, anchor_)); }

std::array<SpriteSlice, 9> SlicedSprite::Slices() const {
    const Rect outer = AnchoredRect(dimensions_, anchor_);
    float l = borderLeft(), r = borderRight(), t = borderTop(), b = borderBottom();
    // Opposite borders that do not fit shrink by one factor, which keeps their ratio: with width
    // 50 and borders 40 and 60, k is 0.5, giving 20 and 30 and a middle column of zero width.
    if (l + r > outer.width && l + r > 0.0f) {
        float k = outer.width / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > outer.height && t + b > 0.0f) {
        float k = outer.height / (t + b);
        t *= k;
        b *= k;
    }
    const float xs[4] = {outer.xMin(), outer.xMin() + l, outer.xMax() - r, outer.xMax()};
    const float ys[4] = {outer.yMin(), outer.yMin() + b, outer.yMax() - t, outer.yMax()};

    // The same cuts in the sheet, as fractions of the sprite's picture.
    const SpriteDefinition* d = CurrentSprite();
    Rect uv = d ? d->uv : Rect{0, 0, 1, 1};
    Vector2 size = d ? d->size : Vector2{1, 1};
    auto frac = [](float part, float whole) { return whole > 0.0f ? Mathf::Clamp01(part / whole) : 0.0f; };
    // Uses the full borders, not the shrunk ones, so a squeezed border still shows its whole
    // picture. A left border of 10 on a sprite 40 wide cuts at a quarter of uv.width.
    const float us[4] = {uv.x, uv.x + uv.width * frac(borderLeft(), size.x),
                         uv.x + uv.width * (1 - frac(borderRight(), size.x)), uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + uv.height * frac(borderBottom(), size.y),
                         uv.y + uv.height * (1 - frac(borderTop(), size.y)), uv.y + uv.height};

    std::array<SpriteSlice, 9> out{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SpriteSlice& s = out[static_cast<std::size_t>(row * 3 + col)];
            s.rect = Scaled(Rect::MinMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]));
            s.uv = Rect::MinMaxRect(us[col], vs[row], us[col + 1], vs[row + 1]);
        }
    }
    return out;
}

}  // namespace engine
