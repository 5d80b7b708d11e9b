#pragma once
#include <memory>

#include "platform/text/FontData.h"

namespace testsupport {

// The font of tests/guikit/data/fonts/Tiny.json: line height 10, glyph
// advances of whole numbers ("a", "b", "c" 10, digits 7, "W" 20, space 5,
// "." 2, the stand-in 6), kerning a-b -2 (a second a-b pair -5 that never
// counts) and b-c +1. Each call makes a fresh copy tests may change.
std::shared_ptr<engine::FontData> LoadTinyFont();

}  // namespace testsupport
