#include "platform/render/BandWorkers.h"

#include <algorithm>

namespace engine {

BandWorkers::BandWorkers(int threads) {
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
    std::uint32_t round;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        round = ++round_;
        task_ = task;
        context_ = context;
        tasks_.store(tasks, std::memory_order_relaxed);
        done_.store(0, std::memory_order_relaxed);
        ticket_.store(static_cast<std::uint64_t>(round) << 32, std::memory_order_release);
    }
    wake_.notify_all();
    Take(round, 0);
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return done_.load(std::memory_order_acquire) == tasks; });
}

void BandWorkers::Take(std::uint32_t round, int slot) {
    std::uint64_t ticket = ticket_.load(std::memory_order_acquire);
    for (;;) {
        if (static_cast<std::uint32_t>(ticket >> 32) != round) return;
        const int index = static_cast<int>(ticket & 0xFFFFFFFFu);
        const int tasks = tasks_.load(std::memory_order_relaxed);
        if (index >= tasks) return;
        if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            continue;
        // The round cannot end before this task is done, so its task and context stand.
        task_(context_, index, slot);
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == tasks) {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_.notify_one();
        }
        ticket = ticket_.load(std::memory_order_acquire);
    }
}

void BandWorkers::Work(int slot) {
    std::uint32_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
        }
        Take(seen, slot);
    }
}

}  // namespace engine
