#pragma once
#include <functional>
#include <string_view>

#include "platform/gui/GUI.h"
#include "platform/math/Rect.h"

struct SDL_Renderer;

namespace engine {

// Draws a text inside a rectangle of the picture (pixels from the top-left)
// with the back end's fonts.
using CanvasTextPainter = std::function<void(const Rect& pictureRect, std::string_view text, const GUIStyle& style)>;

// Draws the screen-space canvases over the picture, back to front (see
// UI::Canvas): a RawImage as its rectangle in its colour (tinted by the
// button on its object), a Text with the fonts through `paintText`.
void DrawCanvases(SDL_Renderer* renderer, int pictureHeight, const CanvasTextPainter& paintText);

}  // namespace engine
