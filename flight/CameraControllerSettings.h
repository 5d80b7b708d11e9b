/*
 * Groups the tuning values of one camera mode: the screen area kept for the character, the limits
 * on camera and zoom changes, and the range that ties horizontal speed to zoom. It holds no
 * running state, so CameraController can switch modes by pointing at another instance.
 */
#pragma once
#include "platform/anim/AnimationCurve.h"

// Bounds, limits and the speed zoom of one camera mode.
struct CameraControllerSettings {
    // Sides are fractions of the screen. With the defaults, a screen 1000 wide gives an area from
    // 400 to 1000, over the full height.
    float flyingCharacterRelativeLeftPosition = 0.4f;
    float flyingCharacterRelativeRightPosition = 1.0f;
    float flyingCharacterRelativeBottomPosition = 0.0f;
    float flyingCharacterRelativeTopPosition = 1.0f;
    // Applied per frame, not scaled by the frame time.
    float maxCameraYUpOffsetPerSecond = 3600.0f;
    float maxZoomUpPerSecond = 0.5f;
    float maxZoomDownPerSecond = 0.5f;
    float minZoomValue = 0.5f;
    float delayBeforeZoomDown = 1.0f;
    engine::AnimationCurve flyingZoomCurve;
    // Minimum and maximum are both 0 by default, a range without width, so real values are needed
    // before a speed can be placed within it.
    float flyingMinCharacterXVelocity = 0.0f;
    float flyingMaxCharacterXVelocity = 0.0f;
    float flyingMinCharacterVelocityZoom = 0.0f;
    float flyingMaxCharacterVelocityZoom = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("flyingCharacterRelativeLeftPosition", flyingCharacterRelativeLeftPosition);
        v("flyingCharacterRelativeRightPosition", flyingCharacterRelativeRightPosition);
        v("flyingCharacterRelativeBottomPosition", flyingCharacterRelativeBottomPosition);
        v("flyingCharacterRelativeTopPosition", flyingCharacterRelativeTopPosition);
        v("maxCameraYUpOffsetPerSecond", maxCameraYUpOffsetPerSecond);
        v("maxZoomUpPerSecond", maxZoomUpPerSecond);
        v("maxZoomDownPerSecond", maxZoomDownPerSecond);
        v("minZoomValue", minZoomValue);
        v("delayBeforeZoomDown", delayBeforeZoomDown);
        v("flyingZoomCurve", flyingZoomCurve);
        v("flyingMinCharacterXVelocity", flyingMinCharacterXVelocity);
        v("flyingMaxCharacterXVelocity", flyingMaxCharacterXVelocity);
        v("flyingMinCharacterVelocityZoom", flyingMinCharacterVelocityZoom);
        v("flyingMaxCharacterVelocityZoom", flyingMaxCharacterVelocityZoom);
    }
};
