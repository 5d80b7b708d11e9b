#include "platform/tasks/TaskTimer.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using Key = std::pair<Clock::time_point, std::uint64_t>;

class Timer {
public:
    Timer() {
        // Made first, so it is destroyed after us: dropped entries may still
        // post continuations while we shut down.
        MainThread::PendingCount();
    }
    ~Timer() { Shutdown(); }

    std::uint64_t Schedule(Clock::duration delay, TaskTimer::Callback cb) {
        std::lock_guard lock(mutex_);
        std::uint64_t id = nextId_++;
        entries_.emplace(Key{Clock::now() + delay, id}, std::move(cb));
        if (!thread_.joinable()) thread_ = std::thread([this, gen = generation_] { Loop(gen); });
        wake_.notify_one();
        return id;
    }

    bool Cancel(std::uint64_t id) {
        TaskTimer::Callback dropped;
        {
            std::lock_guard lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->first.second != id) continue;
                dropped = std::move(it->second);
                entries_.erase(it);
                return true;  // `dropped` dies after the lock is released
            }
        }
        return false;
    }

    int PendingCount() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(entries_.size());
    }

    void Shutdown() {
        std::map<Key, TaskTimer::Callback> dropped;
        std::thread thread;
        {
            std::lock_guard lock(mutex_);
            ++generation_;
            dropped.swap(entries_);
            thread.swap(thread_);
        }
        wake_.notify_all();
        if (thread.joinable()) {
            if (thread.get_id() == std::this_thread::get_id())
                thread.detach();
            else
                thread.join();
        }
        dropped.clear();
    }

private:
    // Runs until a shutdown moves the generation on.
    void Loop(std::uint64_t generation) {
        std::unique_lock lock(mutex_);
        while (generation == generation_) {
            if (entries_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto first = entries_.begin();
            const Clock::time_point due = first->first.first;  // the entry may go while we wait
            if (Clock::now() < due) {
                wake_.wait_until(lock, due);
                continue;
            }
            TaskTimer::Callback cb = std::move(first->second);
            entries_.erase(first);
            lock.unlock();
            try {
                cb();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
            cb = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, TaskTimer::Callback> entries_;
    std::thread thread_;
    std::uint64_t nextId_ = 1;
    std::uint64_t generation_ = 0;
};

Timer& timer() {
    static Timer t;
    return t;
}

// Dropped entries cancel their tasks, which may post continuations: those go
// too, whatever order the resets run in.
StaticReset reset_{"engine::TaskTimer", [] {
                       timer().Shutdown();
                       MainThread::Clear();
                   }};

// Stopped as each engine ends, so nothing it runs posts behind the engine's
// end; a later task starts it again.
[[maybe_unused]] const bool teardownHooked_ = [] {
    Engine::AddTeardownHook([] { timer().Shutdown(); });
    return true;
}();

}  // namespace

std::uint64_t TaskTimer::Schedule(Clock::duration delay, Callback callback) {
    return timer().Schedule(delay, std::move(callback));
}
bool TaskTimer::Cancel(std::uint64_t id) { return timer().Cancel(id); }
int TaskTimer::PendingCount() { return timer().PendingCount(); }
void TaskTimer::Shutdown() { timer().Shutdown(); }

}  // namespace engine
