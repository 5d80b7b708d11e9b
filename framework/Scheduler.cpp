/*
 * Runs delayed and repeating calls from one per-frame step, and finds or makes the scheduler that
 * does so. New tasks wait in addList and cancelled ones in removeList; Update merges the
 * additions, applies the removals, then walks the live list and fires what is due. The mutex
 * guards addList alone, which is what lets CallMethodWithDelay run on other threads.
 */
#include "framework/Scheduler.h"

#include <atomic>
#include <charconv>
#include <string>

#include "framework/CustomDebug.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"

namespace Modules::General {
namespace {

struct Statics {
    // Read from other threads (native callbacks, worker threads); the rest of
    // the statics are touched on the main thread only.
    std::atomic<Abstraction::IScheduler*> instance{nullptr};
    engine::Ref<Scheduler> component;  // set when the instance is a scheduler component
    // Tells a destroyed component from an instance of another class: component is null in both
    // cases.
    bool isComponent = false;
    std::function<Abstraction::IScheduler*()> lookup;
};

// Built on first use, so static setup such as reset_ can reach it in any initialization order.
Statics& statics() {
    static Statics s;
    return s;
}

engine::StaticReset reset_{"Scheduler", [] {
                               Statics& s = statics();
                               s.instance = nullptr;
                               s.component = nullptr;
                               s.isComponent = false;  // the locator's lookup stays
                           }};

std::string FloatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, r.ptr);
}

// A destroyed scheduler component is never handed out. Other threads only
// read the pointer: the scheduler object lives for the whole process.
Abstraction::IScheduler* Cached() {
    Statics& s = statics();
    if (!engine::Engine::IsMainThread()) return s.instance.load();
    // The Ref tests false once the component is destroyed, while the raw pointer still holds its
    // old address.
    if (s.instance.load() && s.isComponent && !s.component) s.instance = nullptr;
    return s.instance.load();
}

void Cache(Abstraction::IScheduler* scheduler) {
    Statics& s = statics();
    s.instance = scheduler;
    // The cast of null is null, so Cache(nullptr) clears all three fields.
    s.component = dynamic_cast<Scheduler*>(scheduler);
    s.isComponent = static_cast<bool>(s.component);
}

}  // namespace

Abstraction::IScheduler* Scheduler::InstanceIfExist() { return Cached(); }

// Callers must expect null: off the main thread with nothing cached, or with no engine running and
// nothing found by the lookup.
Abstraction::IScheduler* Scheduler::Instance() {
    Statics& s = statics();
    if (auto* cached = Cached()) return cached;
    // The lookup and the cache belong to the main thread: other threads only
    // read an instance that exists.
    if (!engine::Engine::IsMainThread()) {
        CustomDebug::LogError("Scheduler: no scheduler exists and one can only be made on the main thread");
        return nullptr;
    }
    if (s.lookup) {
        if (auto* found = s.lookup()) {
            Cache(found);
            return found;
        }
    }
    if (!engine::Engine::Current()) {
        CustomDebug::LogError("Scheduler: no scheduler exists and one can only be made on the main thread");
        return nullptr;
    }
    engine::GameObject* go = engine::GameObject::Create("Scheduler");
    // Keeps the object and its pending tasks through scene changes.
    engine::Object::DontDestroyOnLoad(go);
    Scheduler* scheduler = go->AddComponent<Scheduler>();
    Cache(scheduler);
    return scheduler;
}

namespace {
// The task lists other than the add list are not locked.
void CheckMainThread([[maybe_unused]] const char* method) {
#if GAME_DEVELOPMENT_BUILD
    // Logs but does not stop the call.
    if (!engine::MainThread::IsMainThread())
        engine::Debug::LogError(std::string("Scheduler: ") + method + " is main-thread only");
#endif
}
}  // namespace

void Scheduler::SetLocatorLookup(std::function<Abstraction::IScheduler*()> lookup) {
    statics().lookup = std::move(lookup);
}

// Scheduling a target and method pair again changes its interval and restarts the count instead of
// adding a task: at 1.5 of 2 seconds, a new interval of 5 waits the full 5.
void Scheduler::ScheduleMethod(SchedulerTarget target, engine::Action<> selector, float interval,
                               bool isNeedUnscaledDeltaTime) {
    CheckMainThread("ScheduleMethod");
    // The texts are logged after the lock is released: a log listener may
    // schedule in turn.
    std::vector<std::string> updates;
    auto update = [&](TaskList& list) {
        for (auto& task : list) {
            if (task->Target == target && task->Method == selector) {
                updates.push_back("Scheduler: update interval for method Action from: " + FloatText(task->Interval) +
                                  " to: " + FloatText(interval));
                task->Interval = interval;
                task->Elapsed = 0.0f;
            }
        }
    };
    // Both lists are searched, or a pair added earlier in the same frame would get a second task.
    update(schedulers);
    {
        std::lock_guard lock(addMutex_);
        update(addList);
        if (updates.empty()) {
            // The arguments are moved from here, after both searches have compared against them.
            addList.push_back(std::make_shared<SchedulerTask>(std::move(target), std::move(selector), interval,
                                                              isNeedUnscaledDeltaTime));
        }
    }
    for (const std::string& text : updates) CustomDebug::Log(text);
}

// With interval 0 the test in CustomUpdate passes at once, so the method runs every frame unless
// paused.
void Scheduler::ScheduleMethod(SchedulerTarget target, engine::Action<> selector) {
    ScheduleMethod(std::move(target), std::move(selector), 0.0f, false);
}

// Does not look for an equal task, unlike ScheduleMethod, so two equal calls fire twice.
std::shared_ptr<SchedulerTask> Scheduler::CallMethodWithDelay(SchedulerTarget target, engine::Action<> selector,
                                                              float delay, bool isNeedUnscaledDeltaTime) {
    auto task =
        std::make_shared<SchedulerTask>(std::move(target), std::move(selector), delay, isNeedUnscaledDeltaTime, true);
    std::lock_guard lock(addMutex_);
    addList.push_back(task);
    return task;
}

// Marks tasks without erasing them, since a method running inside Update's walk may call this. A
// task marked then can still fire in that frame if its turn is yet to come.
void Scheduler::UnscheduleAllMethodForTarget(SchedulerTarget target) {
    CheckMainThread("UnscheduleAllMethodForTarget");
    for (auto& task : schedulers) {
        if (task->Target == target) removeList.push_back(task);
    }
    std::lock_guard lock(addMutex_);
    // Waiting tasks are marked too; Update merges addList before it applies removals, so it finds
    // them.
    for (auto& task : addList) {
        if (task->Target == target) removeList.push_back(task);
    }
}

void Scheduler::UnscheduleMethod(SchedulerTarget target, const engine::Action<>& selector) {
    CheckMainThread("UnscheduleMethod");
    for (auto& task : schedulers) {
        if (task->Target == target && task->Method == selector) removeList.push_back(task);
    }
    std::lock_guard lock(addMutex_);
    for (auto& task : addList) {
        if (task->Target == target && task->Method == selector) removeList.push_back(task);
    }
}

void Scheduler::UnscheduleTask(const std::shared_ptr<SchedulerTask>& task) {
    CheckMainThread("UnscheduleTask");
    if (task) removeList.push_back(task);
}

// A null selector matches all of the target's methods. The flag sits on the task, so it works at
// once, and Elapsed is kept for when the task resumes.
void Scheduler::SetPaused(const SchedulerTarget& target, const engine::Action<>* selector, bool paused) {
    CheckMainThread("Pause/Unpause");
    auto apply = [&](TaskList& list) {
        for (auto& task : list) {
            if (task->Target == target && (!selector || task->Method == *selector)) task->Paused = paused;
        }
    };
    apply(schedulers);
    std::lock_guard lock(addMutex_);
    apply(addList);
}

void Scheduler::PauseMethod(SchedulerTarget target, const engine::Action<>& selector) {
    SetPaused(target, &selector, true);
}
void Scheduler::UnpauseMethod(SchedulerTarget target, const engine::Action<>& selector) {
    SetPaused(target, &selector, false);
}
void Scheduler::PauseAllMethodForTarget(SchedulerTarget target) { SetPaused(target, nullptr, true); }
void Scheduler::UnpauseAllMethodForTarget(SchedulerTarget target) { SetPaused(target, nullptr, false); }

// With Interval 0.5 and Elapsed 0.375, a dt of 0.25 gives 0.625: the task fires and keeps 0.125. A
// dt of 2 from zero fires once and leaves 1.5, worked off one call per frame.
bool Scheduler::CustomUpdate(SchedulerTask& task, float dt) {
    if (task.Target.IsNull() || !task.Method || task.Paused) return false;
    task.Elapsed += dt;
    if (task.Elapsed < task.Interval) return false;
    task.Elapsed -= task.Interval;
    return true;
}

void Scheduler::Update() {
    {
        std::lock_guard lock(addMutex_);
        // Splice moves the nodes and empties addList. The lock ends before any task runs, because
        // a task may schedule and take it again.
        if (!addList.empty()) schedulers.splice(schedulers.end(), addList);
    }
    if (!removeList.empty()) {
        for (auto& task : removeList) {
            // Matches by pointer; a task marked twice is simply not found the second time.
            for (auto it = schedulers.begin(); it != schedulers.end(); ++it) {
                if (*it == task) {
                    schedulers.erase(it);
                    break;
                }
            }
        }
        removeList.clear();
    }
    const float scaled = engine::Time::deltaTime();
    const float unscaled = engine::Time::unscaledDeltaTime();
    // Methods run here may schedule or unschedule: that touches addList and removeList, so this
    // iterator stays valid.
    for (auto& task : schedulers) {
        if (!CustomUpdate(*task, task->IsNeedUnscaledDeltaTime ? unscaled : scaled)) continue;
        // A one-shot task leaves the scheduler that runs it, whichever the
        // cached instance is.
        if (task->AutoRemove) UnscheduleTask(task);
        // A throwing method ends this frame's walk; the engine logs it.
        task->Method();
    }
}

void Scheduler::OnDestroy() {
    Statics& s = statics();
    // Destroying a component that is not the cached one leaves the cache alone.
    if (s.instance == this) Cache(nullptr);
}

}  // namespace Modules::General
