/*
 * Makes the waits of the HTTP layer and hands work to the main thread. Both the
 * cancellation-swallowing wait and the reachability loop go through Delay, so one replaced delay
 * source governs them all. That source is shared by the whole process and has no lock here.
 */
#include "framework/http/TaskExtensions.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"

namespace Modules::Http {
namespace {

constexpr int kReachabilityCheckMilliseconds = 1000;

// A function-local static is built on first use, so other static initialisers can call this
// whatever their order.
TaskExtensions::DelaySource& Source() {
    static TaskExtensions::DelaySource source;
    return source;
}

// Emptying the source puts Delay back on real-time waits.
engine::StaticReset reset_{"Modules::Http::TaskExtensions", [] { Source() = nullptr; }};

// Catches only the cancellation; another exception from the wait still reaches the awaiter.
engine::Task<> SwallowCancellation(engine::Task<> wait) {
    try {
        co_await wait;
    } catch (const engine::OperationCanceledException&) {
    }
}

// The token is looked at only inside Delay, so a device already online ends this normally even
// with a cancelled token. It is copied into each wait because the loop needs it again.
engine::Task<> WaitUntilReachable(engine::CancellationToken cancellation) {
    while (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        co_await TaskExtensions::Delay(kReachabilityCheckMilliseconds, cancellation);
    }
}

}  // namespace

void SynchronizationContext::Post(std::function<void()> work) const { engine::MainThread::Post(std::move(work)); }

void TaskExtensions::SetDelaySource(DelaySource source) { Source() = std::move(source); }

engine::Task<> TaskExtensions::Delay(int milliseconds, engine::CancellationToken cancellation) {
    if (const DelaySource& source = Source()) return source(milliseconds, std::move(cancellation));
    return engine::Task<>::Delay(milliseconds, std::move(cancellation));
}

engine::Task<> TaskExtensions::DelayWithoutException(int millisecondsTimeout, engine::CancellationToken cancellation) {
    // An already cancelled token ends here without asking the delay source for a wait.
    if (cancellation.IsCancellationRequested()) return engine::Task<>::CompletedTask();
    return SwallowCancellation(Delay(millisecondsTimeout, std::move(cancellation)));
}

engine::Task<> TaskExtensions::WaitForInternetReachableAsync(engine::CancellationToken cancellation) {
    return WaitUntilReachable(std::move(cancellation));
}

const SynchronizationContext& TaskExtensions::GetSynchronizationContext() {
    static const SynchronizationContext mainThreadContext;
    // Checked on each call. PostToOnEngineThread passes through here, so with a non-null action it
    // also throws off the main thread.
    if (!engine::MainThread::IsMainThread()) {
        engine::Debug::LogError(NoSynchronizationContextText);
        throw engine::NullReferenceException(NoSynchronizationContextText);
    }
    return mainThreadContext;
}

}  // namespace Modules::Http
