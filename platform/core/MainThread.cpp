#include "platform/core/MainThread.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::vector<MainThread::Work> queue;
    std::vector<MainThread::Work> running;  // only the draining call touches it
    bool draining = false;
    // Attachment: the hook's lambda owns the token, so it expires with the
    // engine that holds the hook.
    const Engine* engine = nullptr;
    std::weak_ptr<int> hookToken;
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::MainThread", [] { MainThread::Clear(); }};

// Every engine drains the queue from its first frame.
[[maybe_unused]] const bool attached_ = [] {
    Engine::AddCreationHook([](Engine&) { MainThread::Attach(); });
    return true;
}();

}  // namespace

void MainThread::Post(Work work) {
    if (!work) return;
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.queue.push_back(std::move(work));
    }
    if (Engine::Current() && Engine::IsMainThread()) Attach();
}

bool MainThread::IsMainThread() { return Engine::IsMainThread(); }

void MainThread::Attach() {
    Engine* e = Engine::Current();
    if (!e || !Engine::IsMainThread()) return;
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.engine == e && !s.hookToken.expired()) return;
    }
    auto token = std::make_shared<int>(0);
    e->AddFrameHook(FramePhase::MainThreadQueue, [token] { MainThread::Drain(); });
    std::lock_guard lock(s.mutex);
    s.engine = e;
    s.hookToken = token;
}

int MainThread::Drain() {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.draining || s.queue.empty()) return 0;
        s.draining = true;
        s.queue.swap(s.running);
    }
    // Swapping keeps both vectors' capacity, so a warm queue never allocates.
    const int count = static_cast<int>(s.running.size());
    for (auto& work : s.running) {
        try {
            work();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
        work = nullptr;
    }
    s.running.clear();
    std::lock_guard lock(s.mutex);
    s.draining = false;
    return count;
}

int MainThread::PendingCount() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.queue.size());
}

void MainThread::Clear() {
    auto& s = state();
    // Destroyed outside the lock: dropping work may post more (cancellations),
    // which is dropped in turn.
    for (int round = 0; round < 8; ++round) {
        std::vector<Work> dropped;
        {
            std::lock_guard lock(s.mutex);
            if (s.queue.empty()) return;
            dropped.swap(s.queue);
        }
    }
}

}  // namespace engine
