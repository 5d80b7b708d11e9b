#pragma once
#include <memory>

#include "framework/SchedulerTask.h"

namespace Modules::General::Abstraction {

// The game's one frame timer: delayed and repeating calls counted on scaled
// or unscaled frame time and run from the scheduler's per-frame step. Every
// call but CallMethodWithDelay is main-thread only (development builds log
// an error for a call from elsewhere).
class IScheduler {
public:
    virtual ~IScheduler() = default;

    virtual void ScheduleMethod(SchedulerTarget target, engine::Action<> selector, float interval,
                                bool isNeedUnscaledDeltaTime) = 0;
    virtual void ScheduleMethod(SchedulerTarget target, engine::Action<> selector) = 0;
    // Safe from any thread.
    virtual std::shared_ptr<SchedulerTask> CallMethodWithDelay(SchedulerTarget target, engine::Action<> selector,
                                                               float delay, bool isNeedUnscaledDeltaTime) = 0;
    virtual void UnscheduleAllMethodForTarget(SchedulerTarget target) = 0;
    virtual void UnscheduleMethod(SchedulerTarget target, const engine::Action<>& selector) = 0;
    virtual void UnscheduleTask(const std::shared_ptr<SchedulerTask>& task) = 0;
    virtual void PauseMethod(SchedulerTarget target, const engine::Action<>& selector) = 0;
    virtual void UnpauseMethod(SchedulerTarget target, const engine::Action<>& selector) = 0;
    virtual void PauseAllMethodForTarget(SchedulerTarget target) = 0;
    virtual void UnpauseAllMethodForTarget(SchedulerTarget target) = 0;
};

}  // namespace Modules::General::Abstraction
