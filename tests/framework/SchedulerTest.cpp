/*
 * Schedules counting callbacks and runs engine frames to see when they fire. A new task waits
 * until the next step merges it with the running ones; the step then advances each task by scaled
 * or unscaled time and fires it when its interval has passed. Frames are 1/60 s unless a case sets
 * another step, and the expected counts rest on that. Tasks are found again by target and method
 * together, and delayed calls may also be added from other threads.
 */
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "framework/Scheduler.h"
#include "support/AllocationCounter.h"
#include "support/EngineTest.h"

using namespace engine;
using Modules::General::Scheduler;
using Modules::General::SchedulerTask;

namespace {

// hit() builds a new Action on each call, so cancelling or pausing with a second hit() works only
// because actions are compared by object and method. The action refers to this object's address,
// so a counter must not move or die while it is scheduled.
struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
    Action<> hit() { return Action<>(this, &Counter::Hit); }
};

class SchedulerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Instance returns the interface; the cast reaches the concrete class for members such as
        // LiveTaskCount. A fatal failure in SetUp keeps the test body from running with a null
        // pointer.
        scheduler = dynamic_cast<Scheduler*>(Scheduler::Instance());
        ASSERT_NE(scheduler, nullptr);
    }
    Scheduler* scheduler = nullptr;
    Counter c;
};

TEST_F(SchedulerTest, InstanceIsOnePersistentObjectNamedScheduler) {
    EXPECT_EQ(Scheduler::Instance(), scheduler);
    EXPECT_EQ(scheduler->gameObject()->name(), "Scheduler");
    engine->UnloadScene();
    EXPECT_EQ(Scheduler::InstanceIfExist(), scheduler);
}

TEST_F(SchedulerTest, ZeroDelayRunsAtNextStepEvenWithTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    scheduler->CallMethodWithDelay(&c, c.hit(), 0.0f, false);
    // Even a zero delay is never run inside the scheduling call itself.
    EXPECT_EQ(c.calls, 0);
    engine->RunFrame();
    EXPECT_EQ(c.calls, 1);
    engine->RunFrames(3);
    EXPECT_EQ(c.calls, 1);  // one-shot
}

TEST_F(SchedulerTest, ScaledTaskStandsStillAtTimeScaleZeroUnscaledGoesOn) {
    Counter unscaled;
    Time::SetTimeScale(0.0f);
    scheduler->CallMethodWithDelay(&c, c.hit(), 0.1f, false);
    scheduler->CallMethodWithDelay(&unscaled, unscaled.hit(), 0.1f, true);
    // 30 frames are 0.5 s of unscaled time, well past 0.1 s, and no scaled time at all.
    engine->RunFrames(30);
    EXPECT_EQ(c.calls, 0);
    EXPECT_EQ(unscaled.calls, 1);
    Time::SetTimeScale(1.0f);
    // 7 frames give about 0.117 s. Six would land right on 0.1 s, where rounding could decide the
    // result.
    engine->RunFrames(7);
    EXPECT_EQ(c.calls, 1);
}

TEST_F(SchedulerTest, FiresOncePerFrameAndKeepsLeftover) {
    engine->SetFixedStep(0.25);
    // A frame of 0.25 s holds two intervals of 0.1 s, yet one call is made and one interval is
    // taken off; the rest carries over.
    scheduler->ScheduleMethod(&c, c.hit(), 0.1f, false);
    engine->RunFrame();  // merges the task and advances it by 0.25
    EXPECT_EQ(c.calls, 1);
    engine->RunFrame();  // 0.15 + 0.25 = 0.4 -> fires once more, 0.3 left
    EXPECT_EQ(c.calls, 2);
}

TEST_F(SchedulerTest, LeftoverIsExactAfterOneFrame) {
    engine->SetFixedStep(0.25);
    auto task = scheduler->CallMethodWithDelay(&c, c.hit(), 0.1f, false);
    engine->RunFrame();
    EXPECT_EQ(c.calls, 1);
    // The handle stays readable after the one-shot has fired: 0.25 less 0.1 leaves 0.15.
    EXPECT_NEAR(task->Elapsed, 0.15f, 1e-6f);
}

TEST_F(SchedulerTest, ScheduleTwiceKeepsOneTaskLogsAndRestartsTheCount) {
    scheduler->ScheduleMethod(&c, c.hit(), 0.5f, false);
    engine->RunFrames(20);
    scheduler->ScheduleMethod(&c, c.hit(), 1.0f, false);
    EXPECT_TRUE(log->Contains(LogType::Log, "Scheduler: update interval for method Action from: 0.5 to: 1"));
    // The 20 frames before the change do not count. Had they been kept, 79 frames would have
    // passed 1.0 s; 59 alone make 0.983 s, and two more cross it.
    engine->RunFrames(59);
    EXPECT_EQ(c.calls, 0);
    engine->RunFrames(2);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(scheduler->LiveTaskCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleThenScheduleInOneFrameLeavesNoTask) {
    scheduler->ScheduleMethod(&c, c.hit());
    engine->RunFrame();
    EXPECT_EQ(c.calls, 1);
    scheduler->UnscheduleMethod(&c, c.hit());
    scheduler->ScheduleMethod(&c, c.hit(), 0.2f, false);
    // 30 frames are 0.5 s, room for two calls at 0.2 s, so the count staying at 1 shows that the
    // second schedule did not survive the cancel.
    engine->RunFrames(30);
    EXPECT_EQ(scheduler->LiveTaskCount(), 0u);
    EXPECT_EQ(c.calls, 1);
}

TEST_F(SchedulerTest, AddedAndCancelledInOneFrameNeverRuns) {
    auto task = scheduler->CallMethodWithDelay(&c, c.hit(), 0.0f, false);
    scheduler->UnscheduleTask(task);
    engine->RunFrames(2);
    EXPECT_EQ(c.calls, 0);
}

TEST_F(SchedulerTest, CancelledDuringTheWalkMayStillFireThatFrame) {
    Counter later;
    std::shared_ptr<SchedulerTask> laterTask;
    // It holds a pointer to the shared_ptr, not a copy, because laterTask is assigned only after
    // this object is built. Being scheduled first, it cancels a task that belongs to the same
    // step.
    struct Canceller {
        Scheduler* s;
        std::shared_ptr<SchedulerTask>* victim;
        void Run() { s->UnscheduleTask(*victim); }
    } canceller{scheduler, &laterTask};
    scheduler->ScheduleMethod(&canceller, Action<>(&canceller, &Canceller::Run));
    laterTask = scheduler->CallMethodWithDelay(&later, later.hit(), 0.0f, false);
    engine->RunFrame();
    EXPECT_EQ(later.calls, 1);
}

TEST_F(SchedulerTest, PauseKeepsElapsedTime) {
    auto task = scheduler->CallMethodWithDelay(&c, c.hit(), 1.0f, false);
    engine->RunFrames(30);
    scheduler->PauseMethod(&c, c.hit());
    engine->RunFrames(100);
    // 30 frames make 0.5 s, and the 100 paused ones add nothing. After resuming, 29 frames reach
    // 0.983 s and two more pass 1.0 s.
    EXPECT_NEAR(task->Elapsed, 0.5f, 1e-4f);
    scheduler->UnpauseAllMethodForTarget(&c);
    engine->RunFrames(29);
    EXPECT_EQ(c.calls, 0);
    engine->RunFrames(2);
    EXPECT_EQ(c.calls, 1);
}

TEST_F(SchedulerTest, DestroyedTargetNeverFires) {
    auto* owner = GameObject::Create("Owner");
    // The target is the owner while the callback belongs to c, which stays alive. It is the
    // target's death that stops the call.
    scheduler->CallMethodWithDelay(owner, c.hit(), 0.0f, false);
    Object::DestroyImmediate(owner);
    engine->RunFrames(2);
    EXPECT_EQ(c.calls, 0);
}

TEST_F(SchedulerTest, CallMethodWithDelayFromOtherThreads) {
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                Scheduler::Instance()->CallMethodWithDelay(&c, c.hit(), 0.0f, false);
            }
            ++done;
        });
    }
    // Frames run meanwhile: the hand-over must be safe against the step.
    while (done < 4) engine->RunFrame();
    for (auto& th : threads) th.join();
    // Calls handed over after the last frame of the loop are still waiting, so one more step is
    // needed to reach 4 times 50, or 200.
    engine->RunFrame();
    EXPECT_EQ(c.calls, 200);
}

TEST_F(SchedulerTest, UnpauseMethodResumesOnlyThatMethod) {
    Counter other;
    scheduler->ScheduleMethod(&c, c.hit(), 0.0f, false);
    // Both tasks have c as their target although this callback counts on another object. Pausing
    // by target therefore stops the two together, and resuming by method picks out one.
    scheduler->ScheduleMethod(&c, other.hit(), 0.0f, false);
    scheduler->PauseAllMethodForTarget(&c);
    engine->RunFrames(3);
    EXPECT_EQ(c.calls + other.calls, 0);
    scheduler->UnpauseMethod(&c, c.hit());
    engine->RunFrames(3);
    EXPECT_EQ(c.calls, 3);
    EXPECT_EQ(other.calls, 0);
    // A method that was never scheduled changes nothing.
    Counter stranger;
    scheduler->UnpauseMethod(&c, stranger.hit());
    engine->RunFrames(1);
    EXPECT_EQ(other.calls, 0);
}

TEST_F(SchedulerTest, ARepeatingZeroIntervalTaskFiresEveryFrame) {
    scheduler->ScheduleMethod(&c, c.hit());
    for (int frame = 1; frame <= 5; ++frame) {
        engine->RunFrame();
        // A zero interval is always due, but it still fires once per frame instead of looping
        // within a step.
        EXPECT_EQ(c.calls, frame);
    }
    EXPECT_EQ(scheduler->LiveTaskCount(), 1u);
}

TEST_F(SchedulerTest, TwoSchedulersRunTheirOwnTasksAndOneShotsFireOnce) {
    auto* second = GameObject::Create("Second")->AddComponent<Scheduler>();
    // Adding a second component does not replace the shared instance.
    ASSERT_EQ(Scheduler::Instance(), scheduler);
    Counter onSecond, repeatingOnSecond;
    second->CallMethodWithDelay(&onSecond, onSecond.hit(), 0.0f, false);
    second->ScheduleMethod(&repeatingOnSecond, repeatingOnSecond.hit());
    scheduler->CallMethodWithDelay(&c, c.hit(), 0.0f, false);
    engine->RunFrames(4);
    EXPECT_EQ(onSecond.calls, 1);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(repeatingOnSecond.calls, 4);
    // Finished one-shots are dropped, so just the repeating task is left here.
    EXPECT_EQ(second->LiveTaskCount(), 1u);
    EXPECT_EQ(scheduler->LiveTaskCount(), 0u);
    // Cancelling on one leaves the other's task of the same method alone.
    scheduler->ScheduleMethod(&repeatingOnSecond, repeatingOnSecond.hit());
    second->UnscheduleAllMethodForTarget(&repeatingOnSecond);
    engine->RunFrames(2);
    // Four calls came from the second scheduler and two more from the first. A task still live on
    // both would have made it 8.
    EXPECT_EQ(repeatingOnSecond.calls, 6);  // once a frame, from the first scheduler only
}

TEST_F(SchedulerTest, TheIntervalUpdateIsLoggedOutsideTheLock) {
    // A log listener that schedules from another thread must not wait for
    // the scheduler that is logging.
    bool otherThreadWaited = false;
    int id = Debug::AddListener([&](LogType, const std::string& message, const std::string&, const Object*) {
        // Other messages are ignored, so the extra thread starts only for the interval update.
        if (message.rfind("Scheduler: update interval", 0) != 0) return;
        auto other = std::async(std::launch::async, [&] { scheduler->CallMethodWithDelay(&c, c.hit(), 0.0f, false); });
        // A lock held during logging would keep the other thread from finishing; the limit turns
        // that into a recorded result.
        otherThreadWaited = other.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
    });
    scheduler->ScheduleMethod(&c, c.hit(), 0.5f, false);
    scheduler->ScheduleMethod(&c, c.hit(), 1.0f, false);  // still waiting to be merged
    Debug::RemoveListener(id);
    EXPECT_FALSE(otherThreadWaited);
    EXPECT_TRUE(log->Contains(LogType::Log, "Scheduler: update interval for method Action from: 0.5 to: 1"));
}

TEST_F(SchedulerTest, OnlyDelayedCallsMayComeFromOtherThreads) {
    std::thread([&] {
        scheduler->CallMethodWithDelay(&c, c.hit(), 0.0f, false);
        // The thread is joined before the log is read. The single expected error also shows that
        // the delayed call just before it raised none.
        scheduler->UnscheduleMethod(&c, c.hit());
    }).join();
#if GAME_DEVELOPMENT_BUILD
    EXPECT_EQ(log->messages(LogType::Error),
              (std::vector<std::string>{"Scheduler: UnscheduleMethod is main-thread only"}));
#endif
}

TEST(SchedulerOffMainThread, NeverMakesTheObject) {
    StaticState::ResetAll();
    testsupport::LogCapture log;
    Engine e;
    // Starts as a non-null value that is never dereferenced, so the null checked below must have
    // come from Instance.
    Modules::General::Abstraction::IScheduler* got = reinterpret_cast<Modules::General::Abstraction::IScheduler*>(1);
    std::thread([&] { got = Scheduler::Instance(); }).join();
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "no scheduler exists and one can only be made on the main thread"));
    EXPECT_EQ(e.liveObjectCount(), 0);
}

TEST_F(SchedulerTest, AWarmStepAllocatesNothing) {
    // Repeating tasks, scaled and unscaled, one paused, one for a target
    // that has died: once merged, a step only walks and fires them.
    std::vector<Counter> counters(50);
    for (std::size_t i = 0; i < counters.size(); ++i) {
        // The intervals run through 0, 0.02, 0.04, 0.06 and 0.08 s, and even indexes use unscaled
        // time.
        scheduler->ScheduleMethod(&counters[i], counters[i].hit(), 0.02f * static_cast<float>(i % 5), i % 2 == 0);
    }
    scheduler->PauseMethod(&counters[7], counters[7].hit());
    auto* gone = GameObject::Create("Gone");
    scheduler->ScheduleMethod(gone, c.hit(), 0.0f, false);
    Object::DestroyImmediate(gone);
    engine->RunFrames(3);

    // Created after three warm-up frames, so the merging and any first-time growth stay out of the
    // count.
    testsupport::AllocationCounter allocations;
    engine->RunFrames(30);
    EXPECT_EQ(allocations.count(), 0u);
    // Index 0 has a zero interval and fires on each of the 3 + 30 frames, which shows that the
    // measured steps did real work.
    EXPECT_EQ(counters[0].calls, 33);
    EXPECT_EQ(counters[7].calls, 0);
    EXPECT_EQ(c.calls, 0);
}

}  // namespace
