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

Rect ToPicture(const Rect& screen, int pictureHeight) {
    return {screen.xMin(), static_cast<float>(pictureHeight) - screen.yMax(), std::fabs(screen.width),
            std::fabs(screen.height)};
}

// The one place a RawImage is painted. Its texture (image.texture over
// image.uvRect, tinted by `color`) goes here once textures can be drawn;
// until then the colour fills the rectangle.
void DrawRawImage(SDL_Renderer* renderer, const UI::RawImage& image, const Rect& r) {
    Color color = image.color;
    if (const auto* button = image.GetComponent<UI::Button>()) color = color * button->StateTint();
    Color32 c(color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_FRect box{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(renderer, &box);
}

void DrawText(const UI::Text& text, const Rect& r, float scale, const CanvasTextPainter& paintText) {
    if (text.text().empty()) return;
    GUIStyle style;
    style.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    style.fontStyle = text.fontStyle;
    style.alignment = text.alignment;
    style.wordWrap = true;
    style.normal.textColor = text.color;
    paintText(r, text.text(), style);
}

}  // namespace

void DrawCanvases(SDL_Renderer* renderer, int pictureHeight, const CanvasTextPainter& paintText) {
    UI::Canvas::CollectElements(g_elements);
    for (const UI::CanvasElement& e : g_elements) {
        const Rect r = ToPicture(e.screenRect, pictureHeight);
        if (const auto* image = dynamic_cast<const UI::RawImage*>(e.graphic)) {
            DrawRawImage(renderer, *image, r);
        } else if (const auto* text = dynamic_cast<const UI::Text*>(e.graphic)) {
            DrawText(*text, r, e.scaleFactor, paintText);
        }
    }
}

}  // namespace engine
