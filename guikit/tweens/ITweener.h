/*
 * Lets callers handle tweens without knowing their concrete class, through one interface for
 * finish callbacks and running state and another for switching between a begin and an end state.
 */
#pragma once
#include <string>

#include "platform/core/Delegate.h"

namespace Modules::Legacy::Tweens {

// Declared ahead because TweenCallback takes an ITweener pointer while the class's own methods
// take a TweenCallback.
class ITweener;
using TweenCallback = engine::Action<ITweener*>;
using WaitAction = engine::Func<bool()>;

class ITweener {
public:
    virtual ~ITweener() = default;
    virtual void AddOnFinishedDelegate(const TweenCallback& callback) = 0;
    virtual void RemoveOnFinishedDelegate(const TweenCallback& callback) = 0;
    virtual void SetOnFinishedDelegate(const TweenCallback& callback) = 0;
    virtual std::string TargetName() const = 0;
    virtual bool IsRun() const = 0;
};

// What GUIControl drives: the two end states, animated or at once.
class ITweenerMini {
public:
    // Virtual, so that an object deleted through this interface is destroyed completely.
    virtual ~ITweenerMini() = default;
    virtual bool IsBeginStateSet() const = 0;
    virtual bool IsEndStateSet() const = 0;
    virtual void SetBeginState(float delay, const TweenCallback& callback) = 0;
    virtual void SetEndState(float delay, const TweenCallback& callback) = 0;
    virtual void SetBeginStateImmediately() = 0;
    virtual void SetEndStateImmediately() = 0;
};

}  // namespace Modules::Legacy::Tweens
