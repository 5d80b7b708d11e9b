#pragma once
#include "platform/anim/AnimationCurve.h"

class AnimationCurveExtention {
public:
    // x to the nearest multiple of step, ties to the even multiple.
    static float RoundTo(float x, float step);
    // Puts the first and last keys at the given times with their values on
    // the y grid; a curve of one key or none is left alone.
    static void RoundEdges(engine::AnimationCurve& curve, float startTime, float endTime, float yStep);
};
