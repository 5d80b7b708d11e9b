#pragma once
#include <string>

#include "platform/graphics/Image.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace testsupport {

// The pixel of a picture from a pixel camera (MakePixelCamera) at the world's
// origin that shows the world point; the origin is the picture's centre.
engine::Color32 At(const engine::Image& image, engine::Vector2 world);

// Red, green and blue each within `tolerance` steps; alpha is not compared.
void ExpectNear(engine::Color32 actual, engine::Color32 expected, int tolerance = 1);
// The same, with `where` in the failure.
void ExpectNear(engine::Color32 actual, engine::Color32 expected, const std::string& where, int tolerance = 1);

}  // namespace testsupport
