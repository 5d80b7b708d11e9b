/*
 * Paints the screen-space canvas elements into the picture with SDL. DrawCanvases refills one
 * shared scratch list from UI::Canvas, turns the elements' bottom-up screen rectangles into
 * top-down picture rectangles and chooses a painter by the graphic's dynamic type, passing over
 * other types. An image goes to the caller's quad painter first, then falls back to a fill, a
 * plain copy or two triangles. Text goes to the caller's text painter with a style built from the
 * component. Elements are painted in list order, so later ones cover earlier ones.
 */
#include "platform/render/SdlCanvasDraw.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

std::vector<UI::CanvasElement> g_elements;  // scratch, kept between frames
StaticReset reset_{"engine::SdlCanvasDraw", [] { g_elements = {}; }};

// Screen y runs up and picture y runs down, so the top edge comes from yMax: y 100 to 150 in a
// picture 600 high gets top 600 - 150 = 450 and height 50.
Rect ToPicture(const Rect& screen, int pictureHeight) {
    return {screen.xMin(), static_cast<float>(pictureHeight) - screen.yMax(), std::fabs(screen.width),
            std::fabs(screen.height)};
}

// The one place a RawImage is painted: the uvRect part of its texture over
// its rectangle, tinted; without a texture, the tint fills the rectangle.
void DrawRawImage(SDL_Renderer* renderer, const UI::RawImage& image, const Rect& r, SDL_Texture* texture,
                  const CanvasQuadPainter& paintQuad) {
    Color color = image.color;
    if (const auto* button = image.GetComponent<UI::Button>()) color = color * button->StateTint();
    Color32 c(color);
    // The back end's copies keep rows from the bottom, so v runs down the
    // picture as texture coordinates run up.
    const Rect& uv = image.uvRect;
    const SDL_Color tint{c.r, c.g, c.b, c.a};
    const SDL_Vertex corners[4] = {
        {{r.xMin(), r.yMin()}, tint, {uv.xMin(), uv.yMax()}},  // top-left of the picture
        {{r.xMax(), r.yMin()}, tint, {uv.xMax(), uv.yMax()}},
        {{r.xMin(), r.yMax()}, tint, {uv.xMin(), uv.yMin()}},
        {{r.xMax(), r.yMax()}, tint, {uv.xMax(), uv.yMin()}},
    };
    // Fills are offered too, with a null texture; without a painter, or when it returns false, the
    // SDL paths below draw the image.
    if (paintQuad && paintQuad(texture, corners)) return;
    if (!texture) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_FRect box{r.x, r.y, r.width, r.height};
        SDL_RenderFillRectF(renderer, &box);
        return;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // Texture fractions become texels: uv x from 0.25 to 0.75 of a 64-wide texture gives 16 to 48.
    const float x0 = uv.xMin() * static_cast<float>(w), x1 = uv.xMax() * static_cast<float>(w);
    const float y0 = uv.yMin() * static_cast<float>(h), y1 = uv.yMax() * static_cast<float>(h);
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    // Mirrored parts (x1 below x0) and parts reaching past the texture fail this test and are
    // drawn as triangles.
    if (whole(x0) && whole(x1) && whole(y0) && whole(y1) && x0 >= 0 && y0 >= 0 && x1 > x0 && y1 > y0 &&
        x1 <= static_cast<float>(w) && y1 <= static_cast<float>(h)) {
        // Whole texels: a plain copy, which (unlike the software renderer's
        // triangles) also samples textures of a texel or two correctly.
        const SDL_Rect src{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                           static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
        const SDL_FRect dst{r.x, r.y, r.width, r.height};
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        // The stored rows start at the bottom, so the copy is flipped to stand upright.
        SDL_RenderCopyExF(renderer, texture, &src, &dst, 0.0, nullptr, SDL_FLIP_VERTICAL);
        // The same copy serves later draws, which would take on a tint left here.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    // Two triangles sharing the edge from top-right to bottom-left.
    static constexpr int kIndices[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(renderer, texture, corners, 4, kIndices, 6);
}

void DrawText(const UI::Text& text, const Rect& r, float scale, const CanvasTextPainter& paintText) {
    if (text.text().empty()) return;
    GUIStyle style;
    // Size 14 at scale 1.5 gives 21. The lower bound matters because GuiText reads a size of 0 as
    // its default size.
    style.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    style.fontStyle = text.fontStyle;
    style.alignment = text.alignment;
    style.wordWrap = true;
    style.normal.textColor = text.color;
    paintText(r, text.text(), style);
}

}  // namespace

void DrawCanvases(SDL_Renderer* renderer, int pictureHeight, const CanvasTextPainter& paintText,
                  const CanvasTextureSource& textures, const CanvasQuadPainter& paintQuad) {
    UI::Canvas::CollectElements(g_elements);
    for (const UI::CanvasElement& e : g_elements) {
        const Rect r = ToPicture(e.screenRect, pictureHeight);
        if (const auto* image = dynamic_cast<const UI::RawImage*>(e.graphic)) {
            // A null from the texture source is treated like an image without a texture: its
            // rectangle is filled with the tint.
            DrawRawImage(renderer, *image, r, image->texture ? textures(image->texture.get()) : nullptr, paintQuad);
        } else if (const auto* text = dynamic_cast<const UI::Text*>(e.graphic)) {
            DrawText(*text, r, e.scaleFactor, paintText);
        }
    }
}

}  // namespace engine
