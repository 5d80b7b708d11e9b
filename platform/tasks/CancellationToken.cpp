/*
 * Carries cancellation from sources to tokens through one shared state, whose mutex guards the
 * callback list, the ids and the timer id. Callbacks run outside that mutex, so they may
 * themselves register or dispose on the same state.
 */
#include "platform/tasks/CancellationToken.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/tasks/TaskTimer.h"

namespace engine {
namespace {

// Catching here lets the remaining callbacks run after one throws.
void RunCallback(const std::function<void()>& cb) {
    try {
        cb();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void CancelState(const std::shared_ptr<detail::CancellationState>& s) {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(s->mutex);
        // Register tests the flag under the same mutex, so a callback is either in the list taken
        // here or run by Register itself; none is lost or run twice.
        if (s->cancelled.exchange(true, std::memory_order_acq_rel)) return;
        callbacks.swap(s->callbacks);
    }
    for (auto& [id, cb] : callbacks) RunCallback(cb);
}

}  // namespace

bool CancellationTokenRegistration::Dispose() {
    auto s = state_.lock();
    state_.reset();
    if (!s) return false;
    // Declared before the lock so that it is destroyed after the unlock: destroying what the
    // callback captured may run code that needs this mutex.
    std::function<void()> removed;
    std::lock_guard lock(s->mutex);
    for (auto it = s->callbacks.begin(); it != s->callbacks.end(); ++it) {
        if (it->first != id_) continue;
        removed = std::move(it->second);
        s->callbacks.erase(it);
        return true;
    }
    return false;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled.load(std::memory_order_acquire)) {
            std::uint64_t id = state_->nextId++;
            state_->callbacks.emplace_back(id, std::move(callback));
            return CancellationTokenRegistration(state_, id);
        }
    }
    // Reached only when cancellation came first; the callback has not been moved from, and the
    // lock is already released.
    RunCallback(callback);
    return {};
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::CancellationTokenSource(int milliseconds) : CancellationTokenSource() {
    CancelAfter(milliseconds);
}

void CancellationTokenSource::Cancel() { CancelState(state_); }

void CancellationTokenSource::CancelAfter(int milliseconds) {
    if (milliseconds < -1) throw std::out_of_range("CancelAfter: the delay must be -1, 0 or more milliseconds");
    if (IsCancellationRequested()) return;
    std::uint64_t previous;
    {
        std::lock_guard lock(state_->mutex);
        // Taking the id out under the lock means only one caller cancels that timer.
        previous = std::exchange(state_->timerId, 0);
    }
    if (previous) TaskTimer::Cancel(previous);
    if (milliseconds == 0) {
        Cancel();
        return;
    }
    if (milliseconds < 0) return;
    // The timer holds the state weakly: a source nobody holds cancels nothing.
    std::weak_ptr<detail::CancellationState> weak = state_;
    std::uint64_t id = TaskTimer::Schedule(std::chrono::milliseconds(milliseconds), [weak] {
        if (auto s = weak.lock()) CancelState(s);
    });
    std::lock_guard lock(state_->mutex);
    state_->timerId = id;
}

}  // namespace engine
