#pragma once
#include <functional>

namespace engine {

// Hands work to the engine's main thread. Posted work runs once per frame in
// FramePhase::MainThreadQueue, in posting order; work posted while the queue
// runs waits for the next frame. An error thrown by one item is logged and
// the rest still run.
//
// The drain is registered with the running engine by Attach. Post, the task
// helpers and Messages attach by themselves when called on the main thread;
// a runner whose first posts come from other threads calls Attach once after
// making the engine.
class MainThread {
public:
    using Work = std::function<void()>;

    // Any thread.
    static void Post(Work work);
    // True on the thread that made the running engine (or when none runs).
    static bool IsMainThread();
    // Registers the per-frame drain with the running engine; does nothing
    // off the main thread, without an engine or when already registered.
    static void Attach();
    // Runs what was queued before the call; returns how many ran. Tests and
    // engine-less runs drain by hand. Re-entrant calls do nothing.
    static int Drain();
    static int PendingCount();
    // Drops queued work without running it.
    static void Clear();
};

}  // namespace engine
