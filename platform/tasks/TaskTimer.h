#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

// One timer thread for the task layer's real-time waits (Delay, CancelAfter).
// Callbacks run on the timer thread, outside its lock, in due order. Entries
// still waiting when the timer shuts down (static reset, process exit) are
// dropped without running: their callbacks are destroyed, which the task
// layer uses to cancel what they would have completed.
class TaskTimer {
public:
    using Callback = std::function<void()>;

    // Returns an id (never 0) for Cancel.
    static std::uint64_t Schedule(std::chrono::steady_clock::duration delay, Callback callback);
    // True when the entry was removed before it ran.
    static bool Cancel(std::uint64_t id);
    static int PendingCount();
    // Stops the thread and drops every waiting entry; a later Schedule starts
    // it again.
    static void Shutdown();
};

}  // namespace engine
