#pragma once
#include <condition_variable>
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
    // Takes the next task and runs it with the lock let go; called and
    // returns with the lock held.
    void RunOne(std::unique_lock<std::mutex>& lock, int slot);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<std::thread> workers_;
    // The call's tasks, under the mutex: a task is taken only while its
    // call lasts, so a thread slow to wake cannot take a later call's.
    Task task_ = nullptr;
    void* context_ = nullptr;
    int tasks_ = 0;
    int next_ = 0;
    int remaining_ = 0;
    bool stop_ = false;
};

}  // namespace engine
