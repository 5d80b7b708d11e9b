/*
 * Holds shared parts of the task layer: ids, status names, joining several tasks, merging their
 * failures, and the delay task. A delay is ended by a guard object owned by its timer entry, or by
 * the token's callback, and whichever settles the state first wins.
 */
#include "platform/tasks/Task.h"

#include <chrono>

#include "platform/core/StaticState.h"
#include "platform/tasks/TaskTimer.h"

namespace engine {
namespace {

std::atomic<int> g_nextTaskId{1};
StaticReset reset_{"engine::Task ids", [] { g_nextTaskId = 1; }};

}  // namespace

const char* ToString(TaskStatus status) {
    switch (status) {
        case TaskStatus::Pending:
            return "Pending";
        case TaskStatus::RanToCompletion:
            return "RanToCompletion";
        case TaskStatus::Canceled:
            return "Canceled";
        case TaskStatus::Faulted:
            return "Faulted";
    }
    return "Pending";
}

namespace detail {

// Relaxed order is enough, since ids need only be distinct and publish no other data.
int NextTaskId() { return g_nextTaskId.fetch_add(1, std::memory_order_relaxed); }

void JoinAll(const std::vector<std::shared_ptr<TaskCore>>& tasks, std::function<void()> finish) {
    if (tasks.empty()) {
        finish();
        return;
    }
    struct Join {
        std::atomic<std::size_t> left;
        std::function<void()> finish;
    };
    auto join = std::make_shared<Join>();
    // The full count is set before any task is subscribed, so one that ends during the loop cannot
    // bring it to zero early.
    join->left = tasks.size();
    join->finish = std::move(finish);
    for (const auto& t : tasks) {
        t->OnCompleted(
            [join] {
                // With 3 tasks the calls see 3, 2 and 1, and the one that sees 1 runs finish. The
                // exchange also frees what finish captured.
                if (join->left.fetch_sub(1, std::memory_order_acq_rel) == 1) std::exchange(join->finish, nullptr)();
            },
            false);
    }
}

// Errors win over cancellation: one faulted and one cancelled task give a faulted result. A
// pending task counts as neither, so call this once all have ended.
bool FailFromAll(const std::vector<std::shared_ptr<TaskCore>>& tasks, TaskCore& result) {
    std::vector<std::exception_ptr> errors;
    bool canceled = false;
    for (const auto& t : tasks) {
        if (t->status() == TaskStatus::Faulted) errors.insert(errors.end(), t->errors().begin(), t->errors().end());
        canceled = canceled || t->status() == TaskStatus::Canceled;
    }
    if (!errors.empty()) return result.TrySetExceptions(std::move(errors)), true;
    if (canceled) return result.TrySetCanceled(), true;
    return false;
}

Task<void> DelayTask(int milliseconds, CancellationToken token) {
    if (milliseconds < -1) throw std::out_of_range("Delay: the delay must be -1, 0 or more milliseconds");
    if (token.IsCancellationRequested()) return Task<>::FromCanceled();
    if (milliseconds == 0) return Task<>::CompletedTask();
    auto state = std::make_shared<TaskState<void>>();

    // The timer entry and the token's callback race to end the task; the
    // first wins. The entry's guard ends it either way once the entry is gone:
    // with the result when it fired, cancelled when it was dropped.
    struct Op {
        std::shared_ptr<TaskState<void>> state;
        std::mutex mutex;
        std::uint64_t timerId = 0;
        CancellationTokenRegistration registration;
        bool fired = false;
    };
    auto op = std::make_shared<Op>();
    op->state = state;
    struct Guard {
        std::shared_ptr<Op> op;
        explicit Guard(std::shared_ptr<Op> o) : op(std::move(o)) {}
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() {
            bool fired;
            CancellationTokenRegistration registration;
            {
                std::lock_guard lock(op->mutex);
                fired = op->fired;
                // Taken out under the lock but disposed after it, so that the token's mutex is not
                // taken while this one is held.
                registration = std::exchange(op->registration, {});
            }
            registration.Dispose();
            if (fired)
                op->state->TrySetResult();
            else
                op->state->TrySetCanceled();
        }
    };
    if (milliseconds > 0) {
        auto guard = std::make_shared<Guard>(op);
        std::uint64_t id = TaskTimer::Schedule(std::chrono::milliseconds(milliseconds), [guard] {
            // Only marks the delay as fired; the task completes when the entry's function, and
            // with it the last guard, is destroyed.
            std::lock_guard lock(guard->op->mutex);
            guard->op->fired = true;
        });
        // Declared after guard, so it unlocks first. If the entry is already gone, guard is the
        // last owner here and its destructor locks the same mutex.
        std::lock_guard lock(op->mutex);
        op->timerId = id;
    }
    if (token.CanBeCanceled()) {
        // Weak, so a long-lived token does not keep op alive. The state is held strongly because
        // with a delay of -1 op is gone once this function returns.
        std::weak_ptr<Op> weak = op;
        auto registration = token.Register([weak, state] {
            if (auto o = weak.lock()) {
                std::uint64_t id;
                {
                    std::lock_guard lock(o->mutex);
                    // Copied so that Cancel runs without the lock, which the guard's destructor
                    // takes when the entry is dropped.
                    id = o->timerId;
                }
                if (id) TaskTimer::Cancel(id);  // drops the entry, whose guard cancels
            }
            state->TrySetCanceled();  // an infinite delay has no entry
        });
        bool keep;
        {
            std::lock_guard lock(op->mutex);
            // If the delay has already ended, the guard can no longer dispose of this
            // registration, so it is disposed of below.
            keep = !state->done();
            if (keep) op->registration = registration;
        }
        if (!keep) registration.Dispose();
    }
    return Task<void>(state);
}

}  // namespace detail
}  // namespace engine
