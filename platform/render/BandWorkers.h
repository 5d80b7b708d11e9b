#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that share out the numbered tasks of one call (the bands
// of rows of a picture) with the caller, who takes tasks too and returns
// when every task is done. A thread the machine is slow to wake only takes
// what is left, so a busy machine costs at most the caller's own time.
class BandWorkers {
public:
    // Threads in all, the caller's included (1: the caller alone).
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // `slot` is the running thread's own number below threads() (0 for the
    // caller), for scratch kept per thread.
    using Task = void (*)(void* context, int task, int slot);
    void Run(int tasks, Task task, void* context);

    // Threads for drawing: the machine's cores, at most eight.
    static int DefaultThreads();

private:
    void Work(int slot);
    // Takes tasks of `round` until none is left.
    void Take(std::uint32_t round, int slot);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<std::thread> workers_;
    // The round in the high half, the next task in the low one: a thread
    // that wakes after its round ended cannot take a later round's task.
    std::atomic<std::uint64_t> ticket_{0};
    std::atomic<int> tasks_{0};
    std::atomic<int> done_{0};
    Task task_ = nullptr;
    void* context_ = nullptr;
    std::uint32_t round_ = 0;
    bool stop_ = false;
};

}  // namespace engine
