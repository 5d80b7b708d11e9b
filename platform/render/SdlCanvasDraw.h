#pragma once
#include <functional>
#include <string_view>

#include "platform/gui/GUI.h"
#include "platform/math/Rect.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Draws a text inside a rectangle of the picture (pixels from the top-left)
// with the back end's fonts.
using CanvasTextPainter = std::function<void(const Rect& pictureRect, std::string_view text, const GUIStyle& style)>;

class Texture2D;

// The back end's copy of a texture to draw with (null: none to draw).
using CanvasTextureSource = std::function<SDL_Texture*(const Texture2D* texture)>;

// Draws the screen-space canvases over the picture, back to front (see
// UI::Canvas): a RawImage as the uvRect part of its texture (from
// `textures`) tinted by its colour and the button on its object, or
// without a texture as its rectangle in that colour; a Text with the fonts
// through `paintText`.
void DrawCanvases(SDL_Renderer* renderer, int pictureHeight, const CanvasTextPainter& paintText,
                  const CanvasTextureSource& textures);

}  // namespace engine
