/*
 * Counts down from a given duration as the owner feeds it elapsed time, and calls the stored
 * callback when a step carries it below 0.
 */
#include "monetization/ads/SimpleTimer.h"

#include <cmath>
#include <utility>

namespace Modules::Advertising {

SimpleTimer::SimpleTimer(float duration, engine::Action<> completeCallback) {
    ResetTimer(duration, std::move(completeCallback));
}

void SimpleTimer::ResetTimer(float duration, engine::Action<> callback) {
    remainingTime = duration;
    completeCallback = std::move(callback);
    // "About 0": within the float epsilon, as the engine's approximate comparison has it.
    if (std::fabs(duration) < 1e-6f && completeCallback) completeCallback();
}

void SimpleTimer::CustomUpdate(float deltaTime) {
    // A finished or NaN countdown ignores further steps, so the callback does not fire twice for
    // one run.
    if (!(remainingTime > 0.0f)) return;
    remainingTime -= deltaTime;
    if (remainingTime < 0.0f) {
        remainingTime = 0.0f;
        if (completeCallback) completeCallback();
    }
}

}  // namespace Modules::Advertising
