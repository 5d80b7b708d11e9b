/*
 * Turns an input factor into a bounce factor, preferring a single fixed curve over a blend of two.
 */
#include "progression/VelocityInfo.h"

#include "platform/math/Mathf.h"

float VelocityInfo::CalculateCurvedFactor(float inputFactor) const {
    if (velocityCurve) return velocityCurve->Evaluate(inputFactor);
    if (!startCurve || !finishCurve || !curveChangingCurve) return inputFactor;
    // With start 0.4, finish 0.8 and a weight of 0.25 the result is 0.5.
    return engine::Mathf::Lerp(startCurve->Evaluate(inputFactor), finishCurve->Evaluate(inputFactor),
                               curveChangingCurve->Evaluate(curveChangingFactor));
}
