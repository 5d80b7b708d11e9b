/*
 * Works out a canvas's scale factor from the screen size and the scaler's settings, falling back
 * to 1 when the result could not be used as a divisor or multiplier.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/resources/ComponentRegistry.h"

namespace engine::UI {
namespace {

[[maybe_unused]] const ComponentType& registered = RegisterComponentType<CanvasScaler>("UI.CanvasScaler");

float Usable(float factor) { return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f; }

}  // namespace

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return Usable(scaleFactor);
    // Keeps the divisions and logarithms below on positive numbers.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.0f;
    const float byWidth = screenSize.x / referenceResolution.x;
    const float byHeight = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return Usable(std::min(byWidth, byHeight));
        case ScreenMatchMode::Shrink:
            return Usable(std::max(byWidth, byHeight));
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms gives a geometric mean: ratios 2 and 8 at a match of 0.5 become 1 + (3 -
    // 1) * 0.5 = 2, so the factor is 4, where a plain average would give 5.
    const float log2 = std::log2(byWidth) + (std::log2(byHeight) - std::log2(byWidth)) * match;
    return Usable(std::exp2(log2));
}

}  // namespace engine::UI
