/*
 * Tests tasks from several sides: finished ones, work on the thread pool, combined tasks,
 * continuations, coroutines, delays and cancellation. Work given to Run executes on a worker,
 * while continuations and waiting coroutines are queued for the main thread and go on when a frame
 * runs. That is why many tests complete something, check that nothing has happened yet, and then
 * call RunFrames. The pool, the timer and the main thread's queue are shared by all tasks, so
 * tests that hold a worker release it before they end.
 */
#include <chrono>
#include <future>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/tasks/TaskTimer.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class TaskTest : public testsupport::EngineTest {};

// Generous bound on waits for other threads; a healthy run never nears it.
constexpr auto kPatience = 10s;

// An exception_ptr can only be looked into by throwing it again. The pointer must not be null, and
// something not derived from std::exception passes on to the caller.
std::string MessageOf(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    }
}

TEST_F(TaskTest, FinishedTasksReportHowTheyEnded) {
    struct Case {
        const char* name;
        Task<int> task;
        TaskStatus status;
    };
    const Case cases[] = {
        {"result", Task<>::FromResult(7), TaskStatus::RanToCompletion},
        {"fault", Task<int>::FromException(std::make_exception_ptr(std::runtime_error("bad"))), TaskStatus::Faulted},
        {"cancel", Task<int>::FromCanceled(), TaskStatus::Canceled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.task.IsCompleted());
        EXPECT_EQ(c.task.Status(), c.status);
        // Only a fault carries an exception; a cancelled task has none.
        EXPECT_EQ(c.task.Exception() != nullptr, c.status == TaskStatus::Faulted);
    }
    EXPECT_EQ(cases[0].task.Result(), 7);
    try {
        // Result throws the fault wrapped in an AggregateException, even when there is just one.
        cases[1].task.Result();
        ADD_FAILURE() << "no throw";
    } catch (const AggregateException& e) {
        ASSERT_EQ(e.InnerExceptions().size(), 1u);
        EXPECT_EQ(MessageOf(e.InnerException()), "bad");
        EXPECT_STREQ(e.what(), "One or more errors occurred. (bad)");
    }
    // A cancellation is thrown as it is, without the aggregate around it.
    EXPECT_THROW(cases[2].task.Wait(), TaskCanceledException);
    EXPECT_TRUE(Task<>::CompletedTask().IsCompletedSuccessfully());
    EXPECT_NE(cases[0].task.Id(), cases[1].task.Id());
}

TEST_F(TaskTest, RunWorksOnThePoolAndEndsWithTheOutcome) {
    auto onWorker = Task<>::Run([] { return TaskPool::IsWorkerThread() && !MainThread::IsMainThread(); });
    auto fails = Task<>::Run([]() -> int { throw std::runtime_error("worker failed"); });
    auto cancels = Task<>::Run([] { throw OperationCanceledException(); });
    // The waits are bounded, so stuck work fails the test here and Result below can't block on it.
    ASSERT_TRUE(onWorker.WaitFor(kPatience) && fails.WaitFor(kPatience) && cancels.WaitFor(kPatience));
    EXPECT_TRUE(onWorker.Result());
    ASSERT_TRUE(fails.IsFaulted());
    EXPECT_EQ(MessageOf(fails.Exception()->InnerException()), "worker failed");
    // Work that throws OperationCanceledException ends cancelled, not faulted.
    EXPECT_TRUE(cancels.IsCanceled());
}

TEST_F(TaskTest, RunWithACancelledTokenNeverRuns) {
    CancellationTokenSource cts;
    cts.Cancel();
    std::atomic<bool> ran{false};
    auto t = Task<>::Run([&] { ran = true; }, cts.Token());
    EXPECT_TRUE(t.IsCanceled());
    StaticState::ResetAll();  // joins the pool
    // Read only after the join, because a piece still on its way to a worker could set the flag
    // later.
    EXPECT_FALSE(ran);
}

TEST_F(TaskTest, WorkDroppedByAPoolShutdownIsCancelled) {
    // With a second worker `queued` could run at once and there would be nothing left to drop.
    TaskPool::SetWorkerCount(1);
    Task<void> queued;
    std::promise<void> queuedMade;
    // The only worker shuts the pool down while `queued` waits behind it.
    auto first = Task<>::Run([&] {
        // Holds the worker until `queued` is in the queue. If the shutdown came first, the Run
        // below would simply start the pool again and the work would run.
        queuedMade.get_future().wait();
        TaskPool::Shutdown();
    });
    queued = Task<>::Run([] {});
    queuedMade.set_value();
    ASSERT_TRUE(queued.WaitFor(kPatience));
    // Dropped work must still end its task, or whoever waits for it would wait for ever.
    EXPECT_TRUE(queued.IsCanceled());
    // The shutdown is called from the worker it is closing, so this also checks that it does not
    // wait for itself. `first` uses locals by reference and has to be over before they go.
    ASSERT_TRUE(first.WaitFor(kPatience));
    // A later Run starts the pool again.
    EXPECT_EQ(Task<>::Run([] { return 5; }).Result(), 5);
}

// Workers start as work needs them: one piece at a time keeps one thread,
// pieces that wait on each other get a thread each, up to the count.
TEST_F(TaskTest, ThePoolStartsAWorkerOnlyWhenNoneIsFree) {
    TaskPool::SetWorkerCount(4);
    std::set<std::thread::id> threads;
    for (int i = 0; i < 5; ++i) {
        auto t = Task<>::Run([] { return std::this_thread::get_id(); });
        ASSERT_TRUE(t.WaitFor(kPatience));
        threads.insert(t.Result());
        // The worker is back waiting once the pool is idle.
        ASSERT_TRUE(TaskPool::WaitUntilIdle(10.0));
    }
    // Five pieces, one after the other, were all done by the same thread although four were
    // allowed.
    EXPECT_EQ(threads.size(), 1u);

    // Three pieces that each wait until all three run: a pool that did not
    // start a worker for each would never finish them.
    std::atomic<int> started{0};
    std::vector<Task<std::thread::id>> meeting;
    for (int i = 0; i < 3; ++i) {
        meeting.push_back(Task<>::Run([&] {
            ++started;
            // The deadline lets the pieces give up, so a pool with too few workers fails the
            // checks below and does not hang.
            const auto until = std::chrono::steady_clock::now() + kPatience;
            while (started < 3 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
            return std::this_thread::get_id();
        }));
    }
    std::set<std::thread::id> met;
    for (auto& t : meeting) {
        ASSERT_TRUE(t.WaitFor(kPatience));
        met.insert(t.Result());
    }
    EXPECT_EQ(started, 3);
    // Three different thread ids show that the pieces really ran side by side, with the limit of
    // four not reached.
    EXPECT_EQ(met.size(), 3u);
}

TEST_F(TaskTest, WhenAllAggregatesEveryFaultAndWaitsForTheRest) {
    TaskCompletionSource<int> a, b, c, d;
    // The sources are completed by hand below, so the test decides in which order the four tasks
    // end.
    auto all = Task<>::WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask(), c.GetTask(), d.GetTask()});
    b.TrySetException(std::make_exception_ptr(std::runtime_error("b failed")));
    a.TrySetResult(1);
    d.TrySetException(std::make_exception_ptr(std::logic_error("d failed")));
    EXPECT_FALSE(all.IsCompleted());  // c still runs
    c.TrySetResult(3);

    // No frame is run in between: the combined task ends as soon as its last input does.
    ASSERT_TRUE(all.IsFaulted());
    auto error = all.Exception();
    ASSERT_EQ(error->InnerExceptions().size(), 2u);
    EXPECT_EQ(MessageOf(error->InnerExceptions()[0]), "b failed");
    EXPECT_EQ(MessageOf(error->InnerExceptions()[1]), "d failed");
    EXPECT_EQ(a.GetTask().Result(), 1);
    EXPECT_EQ(c.GetTask().Result(), 3);
}

TEST_F(TaskTest, WhenAllOutcomes) {
    auto ok = Task<>::WhenAll(std::vector<Task<int>>{Task<>::FromResult(2), Task<>::FromResult(1)});
    // Results stand in the order of the inputs, 2 before 1, and are not sorted.
    EXPECT_EQ(ok.Result(), (std::vector<int>{2, 1}));
    // With nothing to wait for the combined task is already complete.
    EXPECT_TRUE(Task<>::WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());

    // A fault outranks a cancellation; a cancellation alone cancels.
    auto fault = Task<void>::FromException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(Task<>::WhenAll(Task<void>::FromCanceled(), fault).IsFaulted());
    EXPECT_TRUE(Task<>::WhenAll(Task<void>::FromCanceled(), Task<>::FromResult(1)).IsCanceled());

    // A default-made Task has no work behind it and could never end, so WhenAll refuses it at the
    // call.
    EXPECT_THROW(Task<>::WhenAll(std::vector<Task<int>>{Task<int>()}), std::invalid_argument);
}

TEST_F(TaskTest, WhenAllOverPoolWork) {
    std::vector<Task<int>> tasks;
    // The index is copied into the work, since the loop has moved on by the time a worker runs it.
    for (int i = 0; i < 16; ++i) tasks.push_back(Task<>::Run([i] { return i * i; }));
    auto all = Task<>::WhenAll(tasks);
    ASSERT_TRUE(all.WaitFor(kPatience));
    auto squares = all.Result();
    // Workers may finish in any order, but result i still belongs to task i.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(squares[i], i * i);
}

TEST_F(TaskTest, ContinuationsRunOnTheMainThreadDuringAFrame) {
    TaskCompletionSource<std::string> source;
    std::vector<std::string> seen;
    auto next = source.GetTask().ContinueWith([&](Task<std::string> t) {
        seen.push_back(t.Result() + (MainThread::IsMainThread() ? " on main" : " elsewhere") + " in frame " +
                       std::to_string(Time::frameCount()));
        return static_cast<int>(seen.size());
    });
    engine->RunFrames(1);
    // The source has no result yet, so a frame alone does not start the continuation.
    EXPECT_TRUE(seen.empty());

    // Completes the task from another thread; the join makes sure that is over before the checks.
    std::thread([&] { source.TrySetResult("done"); }).join();
    EXPECT_TRUE(seen.empty());  // not on the completing thread
    engine->RunFrames(1);
    // Frame 1 passed before the result came, so the continuation runs in frame 2.
    EXPECT_EQ(seen, std::vector<std::string>{"done on main in frame 2"});
    EXPECT_EQ(next.Result(), 1);

    // A finished task's continuation still waits for the frame.
    auto late = Task<>::CompletedTask().ContinueWith([](Task<void>) { throw std::runtime_error("late"); });
    EXPECT_FALSE(late.IsCompleted());
    engine->RunFrames(1);
    EXPECT_TRUE(late.IsFaulted());
}

TEST_F(TaskTest, ContinuationDroppedWithTheQueueCancelsItsTask) {
    auto next = Task<>::CompletedTask().ContinueWith([](Task<void>) { return 1; });
    // Throws away the queued continuation before a frame could run it. Its task is cancelled, so
    // nobody is left waiting for a result that can't come.
    MainThread::Clear();
    EXPECT_TRUE(next.IsCanceled());
}

// The input is taken by value and so lives in the coroutine across the wait; the trace is only
// referred to and must outlive the task. A failed input throws out of the co_await, and the last
// two steps are skipped.
Task<int> AddOneAfter(Task<int> input, std::vector<std::string>& trace) {
    trace.push_back("start");
    int v = co_await input;
    trace.push_back(MainThread::IsMainThread() ? "resumed on main" : "resumed elsewhere");
    co_return v + 1;
}

// Notes how the wait ended and then throws the same exception on, so that the returned task ends
// the way its input did. Without the rethrow it would count as completed. The outcome string must
// live until the coroutine is done.
Task<void> AwaitAndRecord(Task<void> input, std::string& outcome) {
    try {
        co_await input;
        outcome = "ok";
    } catch (const TaskCanceledException&) {
        outcome = "canceled";
        throw;
    } catch (const std::exception& e) {
        outcome = e.what();
        throw;
    }
}

TEST_F(TaskTest, CoroutineTasksResumeOnTheMainThread) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> input;
    auto result = AddOneAfter(input.GetTask(), trace);
    EXPECT_EQ(trace, std::vector<std::string>{"start"});  // ran at once up to the wait
    std::thread([&] { input.TrySetResult(41); }).join();
    EXPECT_EQ(trace.size(), 1u);  // not resumed on the completing thread
    engine->RunFrames(1);
    ASSERT_TRUE(result.IsCompleted());
    // 41 from the other thread plus the 1 added after the wait.
    EXPECT_EQ(result.Result(), 42);
    EXPECT_EQ(trace.back(), "resumed on main");

    // A finished input goes on without waiting for a frame.
    trace.clear();
    // The result is there without a frame, so the coroutine never left the main thread's call.
    EXPECT_EQ(AddOneAfter(Task<>::FromResult(1), trace).Result(), 2);
}

TEST_F(TaskTest, CoroutineTasksCarryErrorsAndCancellation) {
    struct Case {
        const char* name;
        Task<void> input;
        std::string outcome;
        TaskStatus status;
    };
    const Case cases[] = {
        {"fault", Task<void>::FromException(std::make_exception_ptr(std::runtime_error("boom"))), "boom",
         TaskStatus::Faulted},
        {"cancel", Task<void>::FromCanceled(), "canceled", TaskStatus::Canceled},
        {"ok", Task<>::CompletedTask(), "ok", TaskStatus::RanToCompletion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string outcome;
        // Each input has already ended, so the coroutine runs to its end inside this call and the
        // outcome can be read on the next line.
        auto t = AwaitAndRecord(c.input, outcome);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(t.Status(), c.status);
    }
}

TEST_F(TaskTest, CoroutineWaitingOnDroppedWorkEndsCancelled) {
    std::string outcome;
    // A minute is far longer than the test, so the delay can only end by being dropped.
    auto t = AwaitAndRecord(Task<>::Delay(60'000), outcome);
    TaskTimer::Shutdown();  // drops the delay: it is cancelled, the resume is posted
    // The wait ends with the shutdown, but the coroutine itself goes on only in a frame; before
    // that the outcome is still empty.
    engine->RunFrames(1);
    EXPECT_EQ(outcome, "canceled");
    EXPECT_TRUE(t.IsCanceled());
}

// [SECTION] Delay and cancellation

TEST_F(TaskTest, DelayEndsOrIsCancelled) {
    auto shortDelay = Task<>::Delay(1);
    ASSERT_TRUE(shortDelay.WaitFor(kPatience));
    EXPECT_TRUE(shortDelay.IsCompletedSuccessfully());
    EXPECT_TRUE(Task<>::Delay(0).IsCompletedSuccessfully());

    CancellationTokenSource cts;
    auto longDelay = Task<>::Delay(60'000, cts.Token());
    // -1 is a delay without end, which only its token can finish.
    auto forever = Task<>::Delay(-1, cts.Token());
    EXPECT_FALSE(longDelay.IsCompleted());
    cts.Cancel();
    EXPECT_TRUE(longDelay.IsCanceled());  // at once, on the cancelling thread
    EXPECT_TRUE(forever.IsCanceled());
    // Cancelling also takes the entries off the timer; the one-minute delay does not linger there.
    EXPECT_EQ(TaskTimer::PendingCount(), 0);

    EXPECT_TRUE(Task<>::Delay(60'000, cts.Token()).IsCanceled());  // already cancelled
    // -1 is the one negative value with a meaning here; -2 is refused with an exception, not a
    // failed task.
    EXPECT_THROW(Task<>::Delay(-2), std::out_of_range);
}

TEST_F(TaskTest, FinishedDelayLetsGoOfItsToken) {
    CancellationTokenSource cts;
    auto d = Task<>::Delay(1, cts.Token());
    ASSERT_TRUE(d.WaitFor(kPatience));
    // The delay is over, so a cancellation that comes late must not change how it ended.
    cts.Cancel();
    EXPECT_TRUE(d.IsCompletedSuccessfully());
}

TEST_F(TaskTest, CancellationCallbacks) {
    CancellationTokenSource cts;
    std::vector<std::string> calls;
    // The returned registration is not kept, and the callback stays registered all the same; only
    // Dispose takes it out.
    cts.Token().Register([&] { calls.push_back("first"); });
    auto removed = cts.Token().Register([&] { calls.push_back("removed"); });
    // Stands between two good callbacks to show that a failing one is logged and does not stop
    // those after it.
    cts.Token().Register([] { throw std::runtime_error("callback failed"); });
    cts.Token().Register([&] { calls.push_back("after a failing one"); });
    EXPECT_TRUE(removed.Dispose());
    EXPECT_FALSE(cts.Token().IsCancellationRequested());

    cts.Cancel();
    // The second call does nothing: each callback is in the list once.
    cts.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "after a failing one"}));
    EXPECT_TRUE(log->Contains(LogType::Exception, "callback failed"));
    EXPECT_THROW(cts.Token().ThrowIfCancellationRequested(), OperationCanceledException);

    cts.Token().Register([&] { calls.push_back("late"); });  // runs at once
    EXPECT_EQ(calls.back(), "late");

    // A token made without a source can't be cancelled, so code may take one by default and ask it
    // as usual.
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
}

TEST_F(TaskTest, CancelAfterCancelsOnTheTimer) {
    CancellationTokenSource cts;
    cts.CancelAfter(60'000);
    // If the first time still counted, the wait below would run past kPatience.
    cts.CancelAfter(1);  // replaces the first
    auto waiting = Task<>::Delay(-1, cts.Token());
    ASSERT_TRUE(waiting.WaitFor(kPatience));
    EXPECT_TRUE(cts.IsCancellationRequested());
    // Nothing is left of the replaced one-minute entry either.
    EXPECT_EQ(TaskTimer::PendingCount(), 0);

    CancellationTokenSource never;
    never.CancelAfter(60'000);
    // -1 calls off the planned cancellation, and its timer entry goes with it.
    never.CancelAfter(-1);
    EXPECT_EQ(TaskTimer::PendingCount(), 0);
    EXPECT_THROW(never.CancelAfter(-5), std::out_of_range);
}

// A coroutine on the main thread that waits for work on a worker, as the
// services' start-up does; the frames it takes to end.
Task<> AwaitWork(std::chrono::milliseconds sleep, bool& done) {
    co_await Task<>::Run([sleep] { std::this_thread::sleep_for(sleep); });
    done = true;
}

TEST_F(TaskTest, FramesThatWaitForThePoolSeeSlowAndInstantWorkOnTheSameFrame) {
    for (auto sleep : {0ms, 200ms}) {
        SCOPED_TRACE(sleep.count());
        bool done = false;
        auto task = AwaitWork(sleep, done);
        int frames = 0;
        // The cap ends the loop if the coroutine never resumes; the count then fails the check
        // below.
        while (!done && frames < 100) {
            // The frame waits until the worker has finished, so the resume is already queued when
            // the frame runs. Without it frames would pass while the worker sleeps for 200 ms, and
            // their number would depend on the machine's speed.
            EXPECT_TRUE(TaskPool::WaitUntilIdle(10.0));
            engine->RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, 1);
    }
}

TEST_F(TaskTest, WaitingForThePoolIsBoundedInWallTime) {
    std::promise<void> release;
    // The worker gets its own copy of the shared future, so it does not depend on a local of this
    // test.
    std::shared_future<void> released = release.get_future().share();
    auto held = Task<>::Run([released] { released.wait(); });
    const auto begin = std::chrono::steady_clock::now();
    // The limit is in seconds. The worker is held for certain, so the only right answer is false
    // after about 50 ms.
    EXPECT_FALSE(TaskPool::WaitUntilIdle(0.05));
    // Much wider than 50 ms, so that a busy machine does not fail the test, yet it still catches a
    // wait that ignores its limit.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);
    // Has to come before the test ends, or the worker would stay blocked and could not be joined.
    release.set_value();
    EXPECT_TRUE(TaskPool::WaitUntilIdle(10.0));
    ASSERT_TRUE(held.WaitFor(kPatience));
}

}  // namespace
