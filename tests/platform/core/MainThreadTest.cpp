/*
 * Exercises the queue that carries work to the main thread, then the lock and thread ids that go
 * with threaded code. Post may be called from any thread, and the work waits until a frame of the
 * engine, or a call to Drain, runs it in posting order. The queue is static while engines come and
 * go, so several tests cover what happens to it when an engine is replaced or destroyed.
 */
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainThread.h"
#include "platform/tasks/Monitor.h"
#include "platform/tasks/TaskPool.h"
#include "platform/tasks/ThreadId.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class MainThreadTest : public testsupport::EngineTest {};

TEST_F(MainThreadTest, PostsFromOtherThreadsRunInTheFrameInOrder) {
    MainThread::Attach();
    std::vector<std::string> ran;
    std::thread([&] {
        EXPECT_FALSE(MainThread::IsMainThread());
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the work runs after this loop and its thread
            // have ended.
            MainThread::Post(
                [&ran, i] { ran.push_back(std::to_string(i) + (MainThread::IsMainThread() ? "@main" : "@other")); });
        }
    }).join();
    EXPECT_TRUE(ran.empty());
    engine->RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"0@main", "1@main", "2@main"}));
}

TEST_F(MainThreadTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    std::vector<int> frames;
    MainThread::Post([&] {
        frames.push_back(Time::frameCount());
        MainThread::Post([&] { frames.push_back(Time::frameCount()); });
        throw std::runtime_error("first item failed");
    });
    // The minus sign marks the second item: both run in frame 1, giving 1 and -1, and the nested
    // post adds 2 a frame later.
    MainThread::Post([&] { frames.push_back(-Time::frameCount()); });
    engine->RunFrames(1);
    EXPECT_EQ(frames, (std::vector<int>{1, -1}));  // a throwing item does not stop the rest
    EXPECT_TRUE(log->Contains(LogType::Exception, "first item failed"));
    engine->RunFrames(1);
    EXPECT_EQ(frames, (std::vector<int>{1, -1, 2}));
}

TEST_F(MainThreadTest, ANewEngineIsAttachedAgain) {
    int ran = 0;
    MainThread::Post([&] { ++ran; });
    engine->RunFrames(1);
    // The old engine is destroyed first; assigning directly would construct the new one while the
    // old still existed.
    engine.reset();
    engine = std::make_unique<Engine>();
    MainThread::Post([&] { ++ran; });
    engine->RunFrames(1);
    EXPECT_EQ(ran, 2);
}

// At the end of a program the queue would otherwise be torn down with the
// statics, after the objects its work still holds had lost theirs.
TEST_F(MainThreadTest, WorkLeftForAnEngineIsDroppedWithIt) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    MainThread::Post([held] {});
    // Still running when the engine goes: what it posts then goes too.
    TaskPool::Run([held = std::move(held)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        MainThread::Post([held] {});
    });
    engine.reset();
    EXPECT_EQ(MainThread::PendingCount(), 0);
    EXPECT_TRUE(watch.expired());
}

// A plain TEST has no fixture and so no engine to run frames; Drain returns how many items it ran.
TEST(MainThreadWithoutEngine, DrainsByHand) {
    StaticState::ResetAll();
    int ran = 0;
    MainThread::Post([&] { ++ran; });
    EXPECT_EQ(MainThread::PendingCount(), 1);
    EXPECT_EQ(MainThread::Drain(), 1);
    EXPECT_EQ(ran, 1);
    StaticState::ResetAll();
}

TEST(MonitorTest, IsReentrantAndOwnedByOneThread) {
    Monitor m;
    m.Enter();
    {
        Monitor::Scope again(m);  // the owner enters again
        EXPECT_TRUE(m.IsEntered());
    }
    bool otherGot = true;
    // The attempt needs another thread, since the owner's own TryEnter would succeed by re-entry.
    std::thread([&] { otherGot = m.TryEnter(); }).join();
    EXPECT_FALSE(otherGot);
    m.Exit();
    EXPECT_FALSE(m.IsEntered());
    std::thread([&] {
        otherGot = m.TryEnter();
        // The thread that entered must also leave, or the monitor would stay held after that
        // thread ends.
        if (otherGot) m.Exit();
    }).join();
    EXPECT_TRUE(otherGot);
    EXPECT_THROW(m.Exit(), std::logic_error);  // not held
}

TEST(ThreadIdTest, StablePerThreadAndDistinct) {
    int mine = CurrentManagedThreadId();
    int other = 0;
    std::thread([&] { other = CurrentManagedThreadId(); }).join();
    EXPECT_EQ(CurrentManagedThreadId(), mine);
    EXPECT_GT(mine, 0);
    EXPECT_NE(other, mine);
}

}  // namespace
