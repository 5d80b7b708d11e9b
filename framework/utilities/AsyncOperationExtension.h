#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/utilities/AsyncOperation.h"
#include "framework/utilities/AsyncOperationBehaviour.h"
#include "platform/core/Delegate.h"
#include "platform/core/Routine.h"

// Lets code that is not a scene component wait for an asynchronous operation
// or a step-wise routine and get a callback when it has finished. The
// waiting runs as routines on one hidden, persistent host object, made on
// first use. Main thread only.
//
// The first step runs inside StartRoutine, so a task that is already done
// calls back before StartRoutine returns. A routine that ends by itself (or
// fails) drops its handle from the list of started routines, so the list
// holds only routines still running.
class AsyncOperationExtension {
public:
    // The name of the host's scene object.
    static constexpr const char* HostObjectName = "AsyncOperationBehaviour";

    // Makes the host when it is missing or destroyed.
    static void Initialize();

    // A step-wise task: each step resumes the routine once; whatever it waits
    // for is ignored (a wait, a nested routine, which then never runs), and
    // the next step comes on the next frame. When it has no steps left,
    // finishCallback (when set) is called.
    static engine::Coroutine StartRoutine(engine::Routine task, engine::Action<> finishCallback = {});

    // An asynchronous operation, or anything with a done flag `isDone()` (a
    // web request): checked once at the start and then once per frame;
    // finishCallback (when set) is called once it is done. The routine keeps
    // the operation alive while it waits. A null operation throws
    // std::invalid_argument.
    template <class Operation>
    requires requires(const Operation& op) {
        { op.isDone() } -> std::convertible_to<bool>;
    }
    static engine::Coroutine StartRoutine(std::shared_ptr<Operation> operation, engine::Action<> finishCallback = {}) {
        if (!operation) throw std::invalid_argument("AsyncOperationExtension.StartRoutine: operation is null");
        return StartPolling([operation] { return static_cast<bool>(operation->isDone()); }, std::move(finishCallback));
    }

    // Stops a routine started here; nothing for an empty handle, a handle not
    // (or no longer) in the list, or when the host is gone. The callback is
    // not called.
    static void StopRoutine(engine::Coroutine handle);

    // The handles of the routines started here that are still running.
    static const std::vector<engine::Coroutine>& AllRoutines();
    // The host, or null before the first start.
    static AsyncOperationBehaviour* Host();

private:
    static engine::Coroutine StartPolling(std::function<bool()> isDone, engine::Action<> finishCallback);
};
