#pragma once
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/math/Vector2.h"

namespace engine::UI {

enum class CanvasScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
inline std::span<const EnumEntry<CanvasScaleMode>> EnumNames(CanvasScaleMode) {
    static constexpr EnumEntry<CanvasScaleMode> names[] = {
        {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
    return names;
}

// How a screen of another shape than the reference resolution is met.
enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
inline std::span<const EnumEntry<ScreenMatchMode>> EnumNames(ScreenMatchMode) {
    static constexpr EnumEntry<ScreenMatchMode> names[] = {{ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                                                           {ScreenMatchMode::Expand, "Expand"},
                                                           {ScreenMatchMode::Shrink, "Shrink"}};
    return names;
}

// Sets the screen pixels per canvas unit of the canvas on its object.
// ConstantPixelSize uses scaleFactor. ScaleWithScreenSize compares the
// screen with referenceResolution: matching blends the width's and the
// height's ratio (0 the width, 1 the height) on a log scale, so a screen
// twice as wide and half as high meets the reference halfway at 0.5;
// Expand takes the smaller ratio (the whole reference stays on screen),
// Shrink the larger.
class CanvasScaler : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;

    // The factor for a screen of that size in pixels; 1 where the settings
    // give no positive, finite factor (a zero reference side, say).
    float ScaleFactorFor(Vector2 screenSize) const;

    template <class V>
    void Fields(V& v) {
        v("uiScaleMode", uiScaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("screenMatchMode", screenMatchMode);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }
};

}  // namespace engine::UI
