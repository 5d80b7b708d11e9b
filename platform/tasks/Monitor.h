#pragma once
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace engine {

// A re-entrant lock for the framework's monitors: the thread that holds it
// may enter again, and must exit as often as it entered. Exiting a monitor
// the calling thread does not hold is a programming error and throws instead
// of corrupting the lock. Also a standard Lockable (std::lock_guard works).
class Monitor {
public:
    Monitor() = default;
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    void Enter() {
        mutex_.lock();
        Entered();
    }
    bool TryEnter() {
        if (!mutex_.try_lock()) return false;
        Entered();
        return true;
    }
    bool TryEnter(std::chrono::milliseconds timeout) {
        if (!mutex_.try_lock_for(timeout)) return false;
        Entered();
        return true;
    }
    void Exit() {
        if (!IsEntered()) {
            throw std::logic_error("Object synchronization method was called from an unsynchronized block of code.");
        }
        if (--depth_ == 0) owner_.store(std::thread::id{}, std::memory_order_relaxed);
        mutex_.unlock();
    }
    // Whether the calling thread holds the monitor.
    bool IsEntered() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Exit(); }

    // Holds the monitor for a scope.
    class Scope {
    public:
        explicit Scope(Monitor& m) : m_(m) { m_.Enter(); }
        ~Scope() { m_.Exit(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Monitor& m_;
    };

private:
    void Entered() {
        owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
        ++depth_;
    }

    std::recursive_timed_mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;  // only touched by the owner
};

}  // namespace engine
