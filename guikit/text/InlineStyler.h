#pragma once
#include "platform/math/Color.h"

// The style state of one build: the colours of the top and bottom vertices
// of the glyphs that follow and the gradient row offset. Made afresh for
// every build, so no style leaks from one label to another.
struct InlineStyler {
    engine::Color32 meshTopColor{255, 255, 255, 255};
    engine::Color32 meshBottomColor{255, 255, 255, 255};
    float meshGradientTexU = 0.0f;
    int curGradientCount = 1;
};
