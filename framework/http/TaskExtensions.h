#pragma once
#include <functional>
#include <utility>

#include "platform/core/Delegate.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Modules::Http {

// Where posted work runs: the engine's main thread.
class SynchronizationContext {
public:
    void Post(std::function<void()> work) const;
};

// Small asynchronous helpers of the HTTP layer: waits that the senders share
// and hand-over to the main thread.
class TaskExtensions {
public:
    static constexpr const char* NoSynchronizationContextText = "Current SynchronizationContext is null.";

    // How waits are made: real-time Task::Delay unless replaced (tests
    // replace it to see the waits and not sleep them).
    using DelaySource = std::function<engine::Task<>(int milliseconds, engine::CancellationToken cancellation)>;
    static void SetDelaySource(DelaySource source);

    // A wait of the senders; a cancellation fails it.
    static engine::Task<> Delay(int milliseconds, engine::CancellationToken cancellation);
    // Never fails: ends after the wait, or at once (or early) on cancellation.
    static engine::Task<> DelayWithoutException(int millisecondsTimeout, engine::CancellationToken cancellation);
    // Ends once the device reports any internet reachability; checks at once,
    // then after each second. A cancellation fails it.
    static engine::Task<> WaitForInternetReachableAsync(engine::CancellationToken cancellation);

    // The calling thread's context: the main thread's. Elsewhere logs
    // NoSynchronizationContextText and throws engine::NullReferenceException.
    static const SynchronizationContext& GetSynchronizationContext();

    // Runs the action with its arguments later on the main thread; a null
    // action does nothing.
    template <class A>
    static void PostToOnEngineThread(engine::Action<A> action, A argument) {
        if (!action) return;
        GetSynchronizationContext().Post(
            [action = std::move(action), argument = std::move(argument)] { action(argument); });
    }
    template <class A, class B>
    static void PostToOnEngineThread(engine::Action<A, B> action, A first, B second) {
        if (!action) return;
        GetSynchronizationContext().Post([action = std::move(action), first = std::move(first),
                                          second = std::move(second)] { action(first, second); });
    }
};

}  // namespace Modules::Http
