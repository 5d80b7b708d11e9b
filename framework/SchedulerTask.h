#pragma once
#include <memory>
#include <type_traits>

#include "platform/core/Delegate.h"
#include "platform/core/Object.h"

namespace Modules::General {

// The owner of a scheduler request: compared by identity, never dereferenced.
// An engine object that has been destroyed reads as null.
class SchedulerTarget {
public:
    SchedulerTarget() = default;
    SchedulerTarget(std::nullptr_t) {}
    template <class T>
    SchedulerTarget(T* object) : identity_(static_cast<const void*>(object)) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            if (object) life_ = object->life();
        }
    }

    bool IsNull() const { return !identity_ || (life_ && !life_->object); }
    friend bool operator==(const SchedulerTarget& a, const SchedulerTarget& b) { return a.identity_ == b.identity_; }

private:
    const void* identity_ = nullptr;
    std::shared_ptr<engine::detail::Life> life_;
};

// One timer entry, shared between the scheduler and the caller that got it.
class SchedulerTask {
public:
    SchedulerTask(SchedulerTarget target, engine::Action<> method, float interval, bool unscaled)
        : Target(std::move(target)), Method(std::move(method)), Interval(interval), IsNeedUnscaledDeltaTime(unscaled) {}
    SchedulerTask(SchedulerTarget target, engine::Action<> method, float interval, bool unscaled, bool autoRemove)
        : Target(std::move(target)),
          Method(std::move(method)),
          Interval(interval),
          AutoRemove(autoRemove),
          IsNeedUnscaledDeltaTime(unscaled) {}

    SchedulerTarget Target;
    engine::Action<> Method;
    float Interval = 0.0f;
    float Elapsed = 0.0f;
    bool AutoRemove = false;
    bool Paused = false;
    bool IsNeedUnscaledDeltaTime = false;

    // Interval minus Elapsed, within 0..Interval.
    float GetRemainingTime() const {
        float r = Interval - Elapsed;
        if (r < 0.0f) r = 0.0f;
        if (r > Interval) r = Interval;
        return r;
    }
};

}  // namespace Modules::General

namespace Modules::General::Abstraction {
using Modules::General::SchedulerTarget;
using Modules::General::SchedulerTask;
}  // namespace Modules::General::Abstraction
