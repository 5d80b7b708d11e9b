/*
 * Snaps numbers to a grid and pins the two end keys of an animation curve to given times and grid
 * values.
 */
#include "guikit/utilities/AnimationCurveExtention.h"

#include <cmath>

// With step 0.5, 1.3 gives 2.6, then 3, then 1.5.
float AnimationCurveExtention::RoundTo(float x, float step) {
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return std::nearbyint(x / step) * step;
}

void AnimationCurveExtention::RoundEdges(engine::AnimationCurve& curve, float startTime, float endTime, float yStep) {
    if (curve.length() <= 1) return;
    std::vector<engine::Keyframe> keys = curve.keys();
    keys.front().time = startTime;
    keys.back().time = endTime;
    keys.front().value = RoundTo(keys.front().value, yStep);
    keys.back().value = RoundTo(keys.back().value, yStep);
    // The edits above touched a local copy; this writes them back.
    curve.SetKeys(std::move(keys));
}
