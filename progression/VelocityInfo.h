#pragma once
#include <optional>

#include "platform/anim/AnimationCurve.h"

// Ground bounce settings of one level of the ground-collision upgrade.
struct VelocityInfo {
    float maxVelocity = 0.0f;
    std::optional<engine::AnimationCurve> velocityCurve;
    std::optional<engine::AnimationCurve> startCurve;
    std::optional<engine::AnimationCurve> finishCurve;
    std::optional<engine::AnimationCurve> curveChangingCurve;
    float curveChangingFactor = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("maxVelocity", maxVelocity);
        v("velocityCurve", velocityCurve);
        v("startCurve", startCurve);
        v("finishCurve", finishCurve);
        v("curveChangingCurve", curveChangingCurve);
        v("curveChangingFactor", curveChangingFactor);
    }

    // The bounce factor of an input factor: the velocity curve when set; the
    // input itself while any of the blend curves is missing; else the blend
    // of the start and finish curves by the changing curve.
    float CalculateCurvedFactor(float inputFactor) const;
};
