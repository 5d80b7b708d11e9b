#pragma once
#include "platform/math/Vector2.h"

// The device's screen as a GUI size: sprite-kit units (halved outside retina
// mode), normalised so that a screen of any resolution measures about as
// much as the reference Android screen.
class ScreenDimensions {
public:
    static constexpr engine::Vector2 ANDROID_REFERENCE_SCREEN{2272.0f, 1280.0f};
    static constexpr float ANDROID_DOWNSCALE_RATIO = 1.9f;
    static constexpr float ANDROID_DOWNSCALE_MULTIPLIER = 1.1f;

    static constexpr int IPHONE_6_HEIGHT = 1334;
    static constexpr int IPHONE_6_PLUS_HEIGHT = 1920;
    static constexpr int IPHONE_X_HEIGHT = 2436;
    static constexpr int IPHONE_XR_HEIGHT = 1792;
    static constexpr int IPHONE_XS_MAX_HEIGHT = 2688;
    static constexpr int IPAD_PRO_HEIGHT = 2732;
    static constexpr int IPAD_PRO_HEIGHT_ZOOM = 2730;

    static int Width();
    static int Height();
    static float AndroidScreenMultiplier();
    static bool IsAndroidDeviceTall();
};
