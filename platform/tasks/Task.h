#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/MainThread.h"
#include "platform/tasks/AggregateException.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/TaskPool.h"

namespace engine {

enum class TaskStatus : int { Pending = 0, RanToCompletion = 1, Canceled = 2, Faulted = 3 };
const char* ToString(TaskStatus status);

template <class T = void>
class Task;

namespace detail {

struct Unit {};
template <class T>
using TaskValue = std::conditional_t<std::is_void_v<T>, Unit, T>;

int NextTaskId();

// What every task shares, whatever its result type: the status, the errors,
// the waiters and the continuations.
class TaskCore {
public:
    TaskCore() : id_(NextTaskId()) {}
    virtual ~TaskCore() = default;
    TaskCore(const TaskCore&) = delete;
    TaskCore& operator=(const TaskCore&) = delete;

    int id() const { return id_; }
    TaskStatus status() const { return status_.load(std::memory_order_acquire); }
    bool done() const { return status() != TaskStatus::Pending; }

    bool TrySetException(std::exception_ptr error) { return TrySetExceptions({std::move(error)}); }
    bool TrySetExceptions(std::vector<std::exception_ptr> errors) {
        return Complete(TaskStatus::Faulted, [&] { errors_ = std::move(errors); });
    }
    bool TrySetCanceled() {
        return Complete(TaskStatus::Canceled, [] {});
    }

    // Runs `fn` once the task has ended (at once when it has): posted to the
    // main thread, or inline on the completing thread.
    void OnCompleted(std::function<void()> fn, bool onMainThread) {
        {
            std::lock_guard lock(mutex_);
            if (!done()) {
                continuations_.push_back({std::move(fn), onMainThread});
                return;
            }
        }
        Run({std::move(fn), onMainThread});
    }

    void Wait() const {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return done(); });
    }
    bool WaitFor(std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [this] { return done(); });
    }

    // Only meaningful once the task has ended.
    const std::vector<std::exception_ptr>& errors() const { return errors_; }

    // After a Wait: throws what waiting on a failed task throws.
    void ThrowIfFailed(bool aggregate) const {
        switch (status()) {
            case TaskStatus::Faulted:
                if (aggregate || errors_.empty()) throw AggregateException(errors_);
                std::rethrow_exception(errors_.front());
            case TaskStatus::Canceled:
                throw TaskCanceledException();
            default:
                break;
        }
    }

protected:
    template <class F>
    bool Complete(TaskStatus status, F&& store) {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(mutex_);
            if (done()) return false;
            store();
            status_.store(status, std::memory_order_release);
            continuations.swap(continuations_);
        }
        cv_.notify_all();
        for (auto& c : continuations) Run(std::move(c));
        return true;
    }

private:
    struct Continuation {
        std::function<void()> fn;
        bool onMainThread;
    };
    static void Run(Continuation c) {
        if (c.onMainThread) {
            MainThread::Post(std::move(c.fn));
            return;
        }
        c.fn();  // inline continuations are the task layer's own and do not throw
    }

    const int id_;
    std::atomic<TaskStatus> status_{TaskStatus::Pending};
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    std::vector<std::exception_ptr> errors_;
    std::vector<Continuation> continuations_;
};

template <class T>
class TaskState final : public TaskCore {
public:
    template <class... A>
    bool TrySetResult(A&&... value) {
        return Complete(TaskStatus::RanToCompletion, [&] { value_.emplace(std::forward<A>(value)...); });
    }
    // Only after a successful end.
    const TaskValue<T>& value() const { return *value_; }

private:
    std::optional<TaskValue<T>> value_;
};

// Ends `state` from the result of `f()`: its value, or the error it threw
// (an OperationCanceledException cancels).
template <class T, class F>
void CompleteFrom(TaskState<T>& state, F&& f) {
    try {
        if constexpr (std::is_void_v<T>) {
            std::forward<F>(f)();
            state.TrySetResult();
        } else {
            state.TrySetResult(std::forward<F>(f)());
        }
    } catch (const OperationCanceledException&) {
        state.TrySetCanceled();
    } catch (...) {
        state.TrySetException(std::current_exception());
    }
}

// Cancels a task whose work was dropped before it ran (pool or timer shut
// down, main-thread queue cleared), so nothing waits on it for ever.
struct CancelOnDrop {
    explicit CancelOnDrop(std::shared_ptr<TaskCore> s) : state(std::move(s)) {}
    CancelOnDrop(const CancelOnDrop&) = delete;
    CancelOnDrop& operator=(const CancelOnDrop&) = delete;
    ~CancelOnDrop() { state->TrySetCanceled(); }
    std::shared_ptr<TaskCore> state;
};

// Owns a suspended coroutine until it is resumed; destroying an unresumed
// one frees its frame.
struct ResumeOnce {
    std::coroutine_handle<> handle;
    explicit ResumeOnce(std::coroutine_handle<> h) : handle(h) {}
    ResumeOnce(const ResumeOnce&) = delete;
    ResumeOnce& operator=(const ResumeOnce&) = delete;
    void Resume() { std::exchange(handle, {}).resume(); }
    ~ResumeOnce() {
        if (handle) handle.destroy();
    }
};

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    Task<T> get_return_object();
    // Runs at once on the calling thread up to its first wait.
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        try {
            throw;
        } catch (const OperationCanceledException&) {
            state->TrySetCanceled();
        } catch (...) {
            state->TrySetException(std::current_exception());
        }
    }
    // A frame destroyed before it finished (its wait was dropped) ends its
    // task as cancelled.
    ~TaskPromiseBase() { state->TrySetCanceled(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    template <class U = T>
    void return_value(U&& value) {
        this->state->TrySetResult(std::forward<U>(value));
    }
};
template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    void return_void() { this->state->TrySetResult(); }
};

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

// Joins tasks; calls `finish` once, inline on the thread that ends the last.
void JoinAll(const std::vector<std::shared_ptr<TaskCore>>& tasks, std::function<void()> finish);
// WhenAll's outcome for `result` once every task in `tasks` has ended:
// faulted with all their errors in order, else cancelled if any was, else
// false (the caller stores the results).
bool FailFromAll(const std::vector<std::shared_ptr<TaskCore>>& tasks, TaskCore& result);

}  // namespace detail

// A piece of work that ends once: with a result, an error (faulted) or
// cancelled. Copies share the same task. Continuations and awaiting
// coroutines resume on the main thread (MainThread::Post), during a frame.
//
// The factory functions are static members; write them on Task<> :
//   Task<>::Run([] { return Load(); }).ContinueWith([](Task<Data> t) { ... });
//   co_await Task<>::Delay(100, token);
//
// A coroutine returning Task<T> runs on the calling thread up to its first
// co_await of an unfinished task, then resumes on the main thread; an
// OperationCanceledException escaping it cancels its task.
template <class T>
class Task {
public:
    using value_type = T;
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool valid() const { return static_cast<bool>(state_); }
    int Id() const { return core().id(); }
    TaskStatus Status() const { return core().status(); }
    bool IsCompleted() const { return core().done(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // Blocks until the task ends; throws AggregateException when it faulted
    // and TaskCanceledException when it was cancelled. Never wait on the main
    // thread for work that needs the main thread to finish.
    void Wait() const {
        core().Wait();
        core().ThrowIfFailed(true);
    }
    // Waits at most `timeout`; true when the task has ended. Never throws.
    bool WaitFor(std::chrono::milliseconds timeout) const { return core().WaitFor(timeout); }
    // Waits, then gives the result (see Wait for failures).
    T Result() const {
        Wait();
        if constexpr (!std::is_void_v<T>) return state_->value();
    }
    // The errors of a faulted task; null otherwise.
    std::shared_ptr<AggregateException> Exception() const {
        if (!IsFaulted()) return nullptr;
        return std::make_shared<AggregateException>(core().errors());
    }

    // Runs `f(thisTask)` on the main thread once this task has ended, however
    // it ended. The returned task ends with f's result or error.
    template <class F>
    auto ContinueWith(F f) const {
        using R = std::invoke_result_t<F&, Task<T>>;
        auto next = std::make_shared<detail::TaskState<R>>();
        auto guard = std::make_shared<detail::CancelOnDrop>(next);
        core().OnCompleted(
            [self = *this, next, guard, f = std::make_shared<F>(std::move(f))]() mutable {
                detail::CompleteFrom(*next, [&]() -> R { return (*f)(self); });
            },
            true);
        MainThread::Attach();
        return Task<R>(next);
    }

    // co_await: resumes on the main thread with the result, or rethrows the
    // task's first error (TaskCanceledException when cancelled).
    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<detail::TaskState<T>> state;
            bool await_ready() const { return state->done(); }
            void await_suspend(std::coroutine_handle<> h) const {
                auto owner = std::make_shared<detail::ResumeOnce>(h);
                state->OnCompleted([owner] { owner->Resume(); }, true);
                MainThread::Attach();
            }
            T await_resume() const {
                state->ThrowIfFailed(false);
                if constexpr (!std::is_void_v<T>) return state->value();
            }
        };
        return Awaiter{Checked()};
    }

    // [SECTION] Factories

    static Task<void> CompletedTask() {
        auto s = std::make_shared<detail::TaskState<void>>();
        s->TrySetResult();
        return Task<void>(s);
    }
    template <class U>
    static Task<std::decay_t<U>> FromResult(U&& value) {
        auto s = std::make_shared<detail::TaskState<std::decay_t<U>>>();
        s->TrySetResult(std::forward<U>(value));
        return Task<std::decay_t<U>>(s);
    }
    static Task FromException(std::exception_ptr error) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->TrySetException(std::move(error));
        return Task(s);
    }
    static Task FromCanceled() {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->TrySetCanceled();
        return Task(s);
    }

    // Runs `f()` on the task pool. A token cancelled before the work starts
    // cancels the task without running it; an OperationCanceledException
    // thrown by f cancels it too.
    template <class F>
    static auto Run(F f, CancellationToken token = {}) {
        using R = std::invoke_result_t<F&>;
        static_assert(!detail::IsTask<R>::value, "Run takes plain work; start a coroutine task directly instead");
        auto s = std::make_shared<detail::TaskState<R>>();
        if (token.IsCancellationRequested()) {
            s->TrySetCanceled();
            return Task<R>(s);
        }
        // Dropped unrun (pool shut down), the guard cancels the task.
        auto guard = std::make_shared<detail::CancelOnDrop>(s);
        auto fn = std::make_shared<F>(std::move(f));
        TaskPool::Run([s, guard, fn, token] {
            if (token.IsCancellationRequested()) return;
            detail::CompleteFrom(*s, [&]() -> R { return (*fn)(); });
        });
        if (MainThread::IsMainThread()) MainThread::Attach();
        return Task<R>(s);
    }

    // Ends after `milliseconds` of real time, counted on the task timer
    // thread (not frame time, so a paused game still times out); cancelled
    // as soon as the token is. 0 is already complete; -1 waits for the token
    // only; other negative values throw std::out_of_range.
    static Task<void> Delay(int milliseconds, CancellationToken token = {});

    // Ends when every task has ended: faulted with the errors of all faulted
    // tasks (in order) if any faulted, else cancelled if any was, else with
    // the results in order. Null tasks throw std::invalid_argument.
    template <class U>
    static auto WhenAll(const std::vector<Task<U>>& tasks) {
        using R = std::conditional_t<std::is_void_v<U>, void, std::vector<detail::TaskValue<U>>>;
        std::vector<std::shared_ptr<detail::TaskCore>> cores;
        std::vector<std::shared_ptr<detail::TaskState<U>>> states;
        for (const auto& t : tasks) {
            if (!t.valid()) throw std::invalid_argument("WhenAll: the task list holds a null task");
            cores.push_back(t.state_);
            states.push_back(t.state_);
        }
        auto s = std::make_shared<detail::TaskState<R>>();
        detail::JoinAll(cores, [s, cores, states] {
            if (detail::FailFromAll(cores, *s)) return;
            if constexpr (std::is_void_v<U>) {
                s->TrySetResult();
            } else {
                R results;
                results.reserve(states.size());
                for (const auto& st : states) results.push_back(st->value());
                s->TrySetResult(std::move(results));
            }
        });
        return Task<R>(s);
    }
    template <class... U>
    static Task<void> WhenAll(const Task<U>&... tasks) {
        std::vector<std::shared_ptr<detail::TaskCore>> cores;
        (cores.push_back(tasks.CheckedCore()), ...);
        auto s = std::make_shared<detail::TaskState<void>>();
        detail::JoinAll(cores, [s, cores] {
            if (!detail::FailFromAll(cores, *s)) s->TrySetResult();
        });
        return Task<void>(s);
    }

private:
    template <class U>
    friend class Task;

    const std::shared_ptr<detail::TaskState<T>>& Checked() const {
        if (!state_) throw std::logic_error("Task: use of a null task");
        return state_;
    }
    std::shared_ptr<detail::TaskCore> CheckedCore() const {
        if (!state_) throw std::invalid_argument("WhenAll: the task list holds a null task");
        return state_;
    }
    detail::TaskCore& core() const { return *Checked(); }

    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() {
    return Task<T>(state);
}

namespace detail {
Task<void> DelayTask(int milliseconds, CancellationToken token);
}

template <class T>
Task<void> Task<T>::Delay(int milliseconds, CancellationToken token) {
    return detail::DelayTask(milliseconds, std::move(token));
}

// Hands out tasks that are ended by hand: from a callback, another thread or
// a native answer. Only the first ending counts.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }
    template <class... A>
    bool TrySetResult(A&&... value) {
        return state_->TrySetResult(std::forward<A>(value)...);
    }
    bool TrySetException(std::exception_ptr error) { return state_->TrySetException(std::move(error)); }
    bool TrySetCanceled() { return state_->TrySetCanceled(); }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace engine
