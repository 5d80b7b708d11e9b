#pragma once
#include "platform/anim/AnimationCurve.h"
#include "progression/Timer.h"

// A timer whose progress passes through a curve.
class CurveTimer : public Timer {
public:
    CurveTimer(float maxTime, bool isLoop, engine::AnimationCurve curve)
        : Timer(maxTime, isLoop), curve(std::move(curve)) {}

    float CurrentT() const override { return curve.Evaluate(Timer::CurrentT()); }

private:
    engine::AnimationCurve curve;
};
