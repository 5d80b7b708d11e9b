#pragma once
#include "platform/core/Delegate.h"

namespace Modules::Advertising {

// A countdown stepped by its owner; calls back once when it runs out.
class SimpleTimer {
public:
    SimpleTimer(float duration, engine::Action<> completeCallback);

    // A duration of about 0 with a callback calls it at once.
    void ResetTimer(float duration, engine::Action<> completeCallback);
    // A countdown that lands on exactly 0 stops without calling back.
    void CustomUpdate(float deltaTime);

    float RemainingTime() const { return remainingTime; }
    void SetRemainingTime(float value) { remainingTime = value; }

private:
    float remainingTime = 0.0f;
    engine::Action<> completeCallback;
};

}  // namespace Modules::Advertising
