#pragma once
// The TrueType font library on SDL (libSDL2_ttf-2.0.so.0), which the game
// read its fonts through before; its TTF_ calls are bound at the first call.
#include <SDL2/SDL_ttf.h>

// Whether the library could be opened with every entry the tests call.
bool SdlTtfAvailable();
