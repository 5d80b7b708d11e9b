#pragma once
#include "platform/graphics/Image.h"

namespace engine {

// How textures read the last frame back. The render layer, which owns the
// back ends, installs the reader; until then nothing can be read.
using ScreenReader = bool (*)(Image& out);
void SetScreenReader(ScreenReader reader);
// The picture of the last frame drawn, rows from the top; false when none.
bool ReadScreen(Image& out);

}  // namespace engine
