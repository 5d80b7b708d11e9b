/*
 * Converts screen pixels to GUI pixels. Width and Height scale their side by the same multiplier,
 * so the proportions hold apart from rounding. The multiplier is built from the longer sides of
 * the reference and the screen, so turning the device does not change it.
 */
#include "guikit/screen/ScreenDimensions.h"

#include <algorithm>

#include "platform/camera/Screen.h"
#include "platform/sprites/SpriteKit.h"

namespace {

// Truncated, then raised to the next even number so halves stay whole.
int GuiPixels(int screenPixels) {
    const float unit = engine::SpriteKit::IsRetina() ? 1.0f : 0.5f;
    // With a multiplier of 0.5 outside retina mode, 1501 gives 375.25, then 375, and finally 376.
    int value =
        static_cast<int>(unit * (ScreenDimensions::AndroidScreenMultiplier() * static_cast<float>(screenPixels)));
    if (value % 2 != 0) value += 1;
    return value;
}

}  // namespace

bool ScreenDimensions::IsAndroidDeviceTall() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // Comparing shorter with longer side makes the result independent of orientation.
    return static_cast<float>(std::min(w, h)) * ANDROID_DOWNSCALE_RATIO <= static_cast<float>(std::max(w, h));
}

float ScreenDimensions::AndroidScreenMultiplier() {
    const float reference = std::max(ANDROID_REFERENCE_SCREEN.x, ANDROID_REFERENCE_SCREEN.y);
    float multiplier = reference / static_cast<float>(std::max(engine::Screen::width(), engine::Screen::height()));
    if (IsAndroidDeviceTall()) multiplier *= ANDROID_DOWNSCALE_MULTIPLIER;
    return multiplier;
}

int ScreenDimensions::Width() { return GuiPixels(engine::Screen::width()); }
int ScreenDimensions::Height() { return GuiPixels(engine::Screen::height()); }
