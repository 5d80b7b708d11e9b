#include "platform/tasks/TaskPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"

namespace engine {
namespace {

thread_local bool t_isWorker = false;

int DefaultWorkers() {
    unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n == 0 ? 4u : n / 2, 2u, 8u));
}

class Pool {
public:
    Pool() {
        // Made first, so it is destroyed after us: dropped work may still
        // post continuations while we shut down.
        MainThread::PendingCount();
    }
    ~Pool() { Shutdown(); }

    void Run(TaskPool::Work work) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        // A worker starts only when none waits for this work: a thread costs
        // about 70 microseconds of the process's time to start and end, and
        // most sessions queue a few pieces of work at a time.
        if (queue_.size() > static_cast<std::size_t>(waiting_) &&
            workers_.size() < static_cast<std::size_t>(workerCount_))
            workers_.emplace_back([this, gen = generation_] { Loop(gen); });
        wake_.notify_one();
    }

    void Shutdown() {
        std::deque<TaskPool::Work> dropped;
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            ++generation_;
            waiting_ = 0;
            dropped.swap(queue_);
            workers.swap(workers_);
        }
        wake_.notify_all();
        idle_.notify_all();
        for (auto& w : workers) {
            if (w.get_id() == std::this_thread::get_id())
                w.detach();
            else
                w.join();
        }
        dropped.clear();
    }

    bool WaitUntilIdle(double maxSeconds) {
        if (t_isWorker) return false;
        std::unique_lock lock(mutex_);
        const auto limit = std::chrono::duration<double>(std::max(0.0, maxSeconds));
        return idle_.wait_for(lock, limit, [&] { return queue_.empty() && running_ == 0; });
    }

    int workerCount() {
        std::lock_guard lock(mutex_);
        return workerCount_;
    }
    void SetWorkerCount(int n) {
        std::lock_guard lock(mutex_);
        workerCount_ = std::max(1, n);
    }
    void ResetSettings() { SetWorkerCount(DefaultWorkers()); }

private:
    // Runs until a shutdown moves the generation on.
    void Loop(std::uint64_t generation) {
        t_isWorker = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (generation != generation_) return;
            ++waiting_;
            wake_.wait(lock, [&] { return generation != generation_ || !queue_.empty(); });
            if (generation != generation_) return;  // the shutdown cleared the count
            --waiting_;
            TaskPool::Work work = std::move(queue_.front());
            queue_.pop_front();
            ++running_;
            lock.unlock();
            try {
                work();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
            work = nullptr;
            lock.lock();
            --running_;
            if (queue_.empty() && running_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Work taken from the queue and not yet finished.
    int running_ = 0;
    // This generation's workers waiting for work (woken or not).
    int waiting_ = 0;
    std::deque<TaskPool::Work> queue_;
    std::vector<std::thread> workers_;
    std::uint64_t generation_ = 0;
    int workerCount_ = DefaultWorkers();
};

Pool& pool() {
    static Pool p;
    return p;
}

// Dropped work cancels its tasks, which may post continuations: those go too,
// whatever order the resets run in.
StaticReset reset_{"engine::TaskPool", [] {
                       pool().Shutdown();
                       pool().ResetSettings();
                       MainThread::Clear();
                   }};

// Stopped as each engine ends, so nothing it runs posts behind the engine's
// end; a later task starts it again.
[[maybe_unused]] const bool teardownHooked_ = [] {
    Engine::AddTeardownHook([] { pool().Shutdown(); });
    return true;
}();

}  // namespace

void TaskPool::Run(Work work) {
    if (work) pool().Run(std::move(work));
}
int TaskPool::WorkerCount() { return pool().workerCount(); }
void TaskPool::SetWorkerCount(int count) { pool().SetWorkerCount(count); }
bool TaskPool::IsWorkerThread() { return t_isWorker; }
bool TaskPool::WaitUntilIdle(double maxSeconds) { return pool().WaitUntilIdle(maxSeconds); }
void TaskPool::Shutdown() { pool().Shutdown(); }

}  // namespace engine
