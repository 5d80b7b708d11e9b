#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/tasks/AggregateException.h"

namespace engine {

namespace detail {
struct CancellationState {
    std::mutex mutex;
    std::atomic<bool> cancelled{false};
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    std::uint64_t nextId = 1;
    std::uint64_t timerId = 0;
};
}  // namespace detail

// Undoes one CancellationToken::Register. Copies refer to the same
// registration; Dispose is not automatic, so an ignored result keeps the
// callback registered.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    // Removes the callback if it has not run; true when it was removed.
    bool Dispose();

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> s, std::uint64_t id)
        : state_(std::move(s)), id_(id) {}
    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// Tells work that its cancellation was asked for. A default token (None)
// can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->cancelled.load(std::memory_order_acquire); }
    bool CanBeCanceled() const { return static_cast<bool>(state_); }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // The callback runs once, on the thread that cancels; at once, on this
    // thread, when cancellation was already requested. Its errors are logged.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) { return a.state_ == b.state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

// Issues tokens and cancels them. Copies share one cancellation.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Cancels after `milliseconds` of real time.
    explicit CancellationTokenSource(int milliseconds);

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled.load(std::memory_order_acquire); }
    // Requests cancellation and runs the registered callbacks, in
    // registration order, on this thread. Later calls do nothing.
    void Cancel();
    // Cancels after `milliseconds` of real time on the task timer, replacing
    // an earlier CancelAfter; 0 cancels at once, -1 only drops the earlier
    // one. Other negative values throw std::out_of_range.
    void CancelAfter(int milliseconds);

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
