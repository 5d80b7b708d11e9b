#pragma once
#include <functional>

namespace engine {

// Worker threads for work that must not block the main thread. A worker
// starts when work is queued and none is free, up to WorkerCount; they are
// joined by Shutdown, by the static reset and at process exit. Work still queued at shutdown is dropped without running
// (the task layer turns that into a cancelled task).
class TaskPool {
public:
    using Work = std::function<void()>;

    // Any thread. An error thrown by the work is logged.
    static void Run(Work work);
    static int WorkerCount();
    // Takes effect when the workers next start.
    static void SetWorkerCount(int count);
    // True on one of the pool's workers.
    static bool IsWorkerThread();
    // Blocks until no work is queued or running, at most that many seconds of
    // wall time; true when idle. Not from a worker (it would wait on itself).
    static bool WaitUntilIdle(double maxSeconds);
    static void Shutdown();
};

}  // namespace engine
