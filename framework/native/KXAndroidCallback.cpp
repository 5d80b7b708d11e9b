#include "framework/native/KXAndroidCallback.h"

#include <exception>

#include "framework/Scheduler.h"
#include "framework/native/KXAndroidJavaCallback.h"
#include "platform/core/Debug.h"
#include "platform/core/MainThread.h"

void KXAndroidCallback::Setup(Delegate callback, float t) {
    proxyCallback = std::move(callback);
    time = t;
}

void KXAndroidCallback::DynamicInvoke(const engine::android::JavaArgs& args) const {
    if (!proxyCallback) return;
    if (!(time >= 0.0f)) {
        proxyCallback(args);
        return;
    }
    // The task owns copies, so it outlives the proxy. A callback that fails
    // is logged at the scheduler's step and keeps other deliveries going.
    engine::Action<> step([callback = proxyCallback, args] {
        try {
            callback(args);
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        }
    });
    auto target = KXAndroidJavaCallback::JavaCallbackProxy::DeliveryTarget();
    using Modules::General::Scheduler;
    // Off the main thread only an existing scheduler is used: looking one up
    // or making one is the main thread's business.
    auto* scheduler = engine::MainThread::IsMainThread() ? Scheduler::Instance() : Scheduler::InstanceIfExist();
    if (scheduler) {
        scheduler->CallMethodWithDelay(target, step, time, true);
        return;
    }
    // No scheduler yet: the main thread schedules it instead of the answer
    // being lost.
    engine::MainThread::Post([target, step, delay = time] {
        if (auto* scheduler = Scheduler::Instance()) scheduler->CallMethodWithDelay(target, step, delay, true);
    });
}
