/*
 * Shares one call's tasks between the caller and a set of waiting threads through a counter under
 * one mutex. Run publishes the tasks and wakes the workers; caller and workers then claim indices
 * through RunOne until none are left, and whoever finishes last signals the caller. Tasks run
 * unlocked and may overlap, so they must not share unguarded data.
 */
#include "platform/render/BandWorkers.h"

#include <algorithm>

namespace engine {

BandWorkers::BandWorkers(int threads) {
    // Slot 0 is the caller's, so 4 threads means three workers with slots 1 to 3.
    for (int slot = 1; slot < threads; ++slot) workers_.emplace_back([this, slot] { Work(slot); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

int BandWorkers::DefaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

void BandWorkers::Run(int tasks, Task task, void* context) {
    if (tasks <= 0) return;
    if (workers_.empty() || tasks == 1) {
        for (int t = 0; t < tasks; ++t) task(context, t, 0);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = task;
    context_ = context;
    tasks_ = tasks;
    next_ = 0;
    remaining_ = tasks;
    lock.unlock();
    wake_.notify_all();
    lock.lock();
    while (next_ < tasks_) RunOne(lock, 0);
    // Workers may still be running tasks they took; returning sooner would leave them using the
    // caller's context.
    finished_.wait(lock, [&] { return remaining_ == 0; });
    // Nothing left to take until the next call.
    tasks_ = next_ = 0;
}

void BandWorkers::RunOne(std::unique_lock<std::mutex>& lock, int slot) {
    const int index = next_++;
    const Task task = task_;
    void* context = context_;
    lock.unlock();
    task(context, index, slot);
    lock.lock();
    if (--remaining_ == 0) finished_.notify_one();
}

void BandWorkers::Work(int slot) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || next_ < tasks_; });
        if (stop_) return;
        RunOne(lock, slot);
    }
}

}  // namespace engine
