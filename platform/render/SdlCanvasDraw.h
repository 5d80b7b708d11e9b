#pragma once
#include <functional>
#include <string_view>

#include "platform/gui/GUI.h"
#include "platform/math/Rect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// Draws a text inside a rectangle of the picture (pixels from the top-left)
// with the back end's fonts.
using CanvasTextPainter = std::function<void(const Rect& pictureRect, std::string_view text, const GUIStyle& style)>;

class Texture2D;

// The back end's copy of a texture to draw with (null: none to draw).
using CanvasTextureSource = std::function<SDL_Texture*(const Texture2D* texture)>;

// Draws an upright quad straight into the picture (vertices top-left,
// top-right, bottom-left, bottom-right in picture pixels; `texture` null for
// a fill in the vertices' colour); false when it cannot, and SDL draws it.
using CanvasQuadPainter = std::function<bool(SDL_Texture* texture, const SDL_Vertex quad[4])>;

// Draws the screen-space canvases over the picture, back to front (see
// UI::Canvas): a RawImage as the uvRect part of its texture (from
// `textures`) tinted by its colour and the button on its object, or
// without a texture as its rectangle in that colour; a Text with the fonts
// through `paintText`. A RawImage goes to `paintQuad` first when one is
// given: SDL's software copies of scaled or mirrored pictures allocate and
// clear a surface of their size each time.
void DrawCanvases(SDL_Renderer* renderer, int pictureHeight, const CanvasTextPainter& paintText,
                  const CanvasTextureSource& textures, const CanvasQuadPainter& paintQuad = nullptr);

}  // namespace engine
