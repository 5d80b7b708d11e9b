#pragma once
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/IScheduler.h"
#include "platform/core/Component.h"

namespace Modules::General {

// The frame timer component on the persistent "Scheduler" object. Additions
// and removals take effect at the next per-frame step; a task fires at most
// once per frame and keeps its leftover time.
class Scheduler : public engine::Component, public Abstraction::IScheduler {
public:
    // Runs before the game's own updates, so work handed over by other
    // threads is seen in the same frame.
    static constexpr int ExecutionOrder = -1000;

    // The cached scheduler; else the service locator's; else a new persistent
    // object named "Scheduler". Off the main thread it never makes one.
    static Abstraction::IScheduler* Instance();
    static Abstraction::IScheduler* InstanceIfExist();
    // The service locator's lookup, set once the locator exists.
    static void SetLocatorLookup(std::function<Abstraction::IScheduler*()> lookup);

    void ScheduleMethod(SchedulerTarget target, engine::Action<> selector, float interval,
                        bool isNeedUnscaledDeltaTime) override;
    void ScheduleMethod(SchedulerTarget target, engine::Action<> selector) override;
    std::shared_ptr<SchedulerTask> CallMethodWithDelay(SchedulerTarget target, engine::Action<> selector, float delay,
                                                       bool isNeedUnscaledDeltaTime) override;
    void UnscheduleAllMethodForTarget(SchedulerTarget target) override;
    void UnscheduleMethod(SchedulerTarget target, const engine::Action<>& selector) override;
    void UnscheduleTask(const std::shared_ptr<SchedulerTask>& task) override;
    void PauseMethod(SchedulerTarget target, const engine::Action<>& selector) override;
    void UnpauseMethod(SchedulerTarget target, const engine::Action<>& selector) override;
    void PauseAllMethodForTarget(SchedulerTarget target) override;
    void UnpauseAllMethodForTarget(SchedulerTarget target) override;

    void Update() override;
    void OnDestroy() override;

    std::size_t LiveTaskCount() const { return schedulers.size(); }

private:
    using TaskList = std::list<std::shared_ptr<SchedulerTask>>;
    void SetPaused(const SchedulerTarget& target, const engine::Action<>* selector, bool paused);
    static bool CustomUpdate(SchedulerTask& task, float dt);

    TaskList schedulers;
    TaskList addList;  // guarded by addMutex_: other threads add here
    TaskList removeList;
    std::mutex addMutex_;
};

}  // namespace Modules::General
