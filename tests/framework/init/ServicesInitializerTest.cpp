/*
 * Tests how a group of back ends is started and how their single reports become one overall
 * result. A scripted Backend notes the thread and number of its starts and then reports, throws or
 * stays silent. The Group records its two hooks, and a handler on OnInitialized adds the result
 * between them, so one list shows both the order and the number of answers. A group with back ends
 * answers only when frames are run, so tests must run frames before they read the list.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "framework/init/ServicesInitializer.h"
#include "support/EngineTest.h"

using namespace Modules::General::ServicesInitialization;

namespace Fixture {

// A back end that reports its scripted status from Initialize(), on
// whatever thread runs it; kNoReply reports nothing.
class Backend : public IInitializable {
public:
    // This and kThrow share reply_ with the status values, so no InitializationStatus may have the
    // value -1 or -2.
    static constexpr int kNoReply = -1;
    static constexpr int kThrow = -2;

    Backend(int reply, bool async) : reply_(reply), async_(async) {}

    engine::Event<IInitializable*, InitializationStatus>& OnServiceInitialized() override { return event_; }
    bool IsAsyncInitializationEnabled() const override { return async_; }
    void PreInitialize() override { preThread = std::this_thread::get_id(); }
    void SetUserConsent(bool consent) override { this->consent = consent; }
    // Thread and count are noted before the reply, so a start that throws or stays silent can
    // still be checked. A report is raised inside this call, which means the group hears it before
    // Initialize() returns.
    void Initialize() override {
        initThread = std::this_thread::get_id();
        ++starts;
        if (reply_ == kThrow) throw std::runtime_error("boom");
        if (reply_ != kNoReply) event_(this, static_cast<InitializationStatus>(reply_));
    }

    std::thread::id preThread, initThread;
    // Atomic because a worker may raise it while the test's thread reads it.
    std::atomic<int> starts = 0;
    bool consent = false;

private:
    int reply_;
    bool async_;
    engine::Event<IInitializable*, InitializationStatus> event_;
};

}  // namespace Fixture

namespace {

using Fixture::Backend;

// Makes the protected hooks visible: together with the handler added in SetUp a full answer reads
// "before X", "result X", "after X" in calls.
class Group : public ServicesInitializer {
public:
    std::vector<std::string> calls;
    std::thread::id resultThread;

protected:
    void BeforeInitializationCallback(InitializationStatus s) override {
        calls.push_back(std::string("before ") + ToString(s));
    }
    void AfterInitializationCallback(InitializationStatus s) override {
        calls.push_back(std::string("after ") + ToString(s));
    }
};

class ServicesInitializerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        group = std::make_unique<Group>();
        // Belongs to this one group, so a test that replaces the group must go through SetUp again
        // or it gets no "result" entry.
        group->OnInitialized.Add([this](InitializationStatus s) {
            group->calls.push_back(std::string("result ") + ToString(s));
            group->resultThread = std::this_thread::get_id();
        });
    }
    static std::shared_ptr<Backend> Make(InitializationStatus reply, bool async = false) {
        return std::make_shared<Backend>(static_cast<int>(reply), async);
    }
    // Runs frames until the group answered; bounded, so a lost result fails.
    void RunUntilResult() {
        // At most 500 passes with a pause of 1 ms or more, so a lost result costs about half a
        // second and then fails in the caller's expectations. Reading calls without a lock relies
        // on the hooks running on this thread.
        for (int i = 0; i < 500 && group->calls.empty(); ++i) {
            engine->RunFrame();
            if (group->calls.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::unique_ptr<Group> group;  // a fresh initializer per set-up
};

TEST_F(ServicesInitializerTest, SynchronousReportsEndInOneResultAtTheNextSchedulerStep) {
    auto a = Make(InitializationStatus::Success), b = Make(InitializationStatus::Success);
    group->Initialize({a, b});
    // Both back ends have already reported by now, yet the result waits for a frame. Running three
    // frames instead of one also shows that it comes only once.
    EXPECT_TRUE(group->calls.empty());
    engine->RunFrames(3);
    EXPECT_EQ(group->calls, (std::vector<std::string>{"before Success", "result Success", "after Success"}));
    EXPECT_TRUE(a->consent && b->consent);  // no privacy manager
}

TEST_F(ServicesInitializerTest, OverallResultAndAvailableBackEnds) {
    using S = InitializationStatus;
    struct Case {
        S first, second;
        S overall;
        std::size_t available;
    };
    // Warning and None leave the overall result at Success and keep both back ends available. A
    // Failed one turns the overall result to Failed and drops out, leaving 1 of 2.
    for (const Case c : {Case{S::Warning, S::Success, S::Success, 2}, Case{S::None, S::Success, S::Success, 2},
                         Case{S::Failed, S::Success, S::Failed, 1}}) {
        // Each case needs a group of its own, since one failure would carry over into the next.
        // The failing case comes last because the check after the loop goes on with its group.
        TearDown();
        SetUp();
        auto a = Make(c.first), b = Make(c.second);
        group->Initialize({a, b});
        engine->RunFrame();
        // Index 1 is the "result" entry, between "before" and "after".
        EXPECT_EQ(group->calls[1], std::string("result ") + ToString(c.overall)) << ToString(c.first);
        EXPECT_EQ(group->AvailableServices().size(), c.available) << ToString(c.first);
        EXPECT_EQ(log->Contains(engine::LogType::Error, "Service Fixture.Backend initialized with status Failed"),
                  c.first == S::Failed);
    }
    // A failure is sticky: the next group (of the last case's initializer) of the same initializer fails too.
    group->calls.clear();
    // This back end succeeds, so the Failed result can only come from the earlier group.
    group->Initialize({Make(S::Success)});
    engine->RunFrame();
    EXPECT_EQ(group->calls[1], "result Failed");
}

TEST_F(ServicesInitializerTest, WorkerBackEndReportsOnItsThreadAndTheResultComesOnTheMainThread) {
    auto worker = Make(InitializationStatus::Success, true);
    auto after = Make(InitializationStatus::Success);
    group->Initialize({worker, after});
    // PreInitialize runs on the calling thread even when the start itself goes to a worker.
    EXPECT_EQ(worker->preThread, std::this_thread::get_id());
    RunUntilResult();
    EXPECT_EQ(group->calls, (std::vector<std::string>{"before Success", "result Success", "after Success"}));
    EXPECT_EQ(group->resultThread, std::this_thread::get_id());
    EXPECT_NE(worker->initThread, std::this_thread::get_id());
    EXPECT_EQ(after->initThread, std::this_thread::get_id());  // the walk resumed on the main thread
    EXPECT_EQ(after->starts, 1);
}

TEST_F(ServicesInitializerTest, AStartThatThrowsCountsAsFailedAndTheGroupStillEnds) {
    // Both ways of starting give the same outcome and differ only in the log: the worker's
    // exception appears as a "Task" line, the one on the main thread as an error that names the
    // back end.
    for (bool async : {true, false}) {
        TearDown();
        SetUp();
        auto throwing = std::make_shared<Backend>(Backend::kThrow, async);
        auto next = Make(InitializationStatus::Success);
        group->Initialize({throwing, next});
        RunUntilResult();
        EXPECT_EQ(group->calls, (std::vector<std::string>{"before Failed", "result Failed", "after Failed"})) << async;
        // A throwing start does not end the walk through the group: the next back end is still
        // started, once.
        EXPECT_EQ(next->starts, 1) << async;
        EXPECT_TRUE(log->Contains(engine::LogType::Error, "Service Fixture.Backend initialized with status Failed"));
        if (async) {
            auto info = log->messages(engine::LogType::Log);
            ASSERT_FALSE(info.empty());
            // Only the two ends of the line are compared, and it must be the last one logged at
            // this level.
            EXPECT_TRUE(info.back().starts_with("Task ")) << info.back();
            EXPECT_TRUE(info.back().ends_with(" Exception Message boomwith StackTrace ")) << info.back();
        } else {
            EXPECT_TRUE(log->Contains(engine::LogType::Error, "Service Fixture.Backend threw while starting: boom"));
        }
    }
}

TEST_F(ServicesInitializerTest, OutstandingBackEndsAreSharedByOverlappingCalls) {
    auto silent = std::make_shared<Backend>(Backend::kNoReply, false);
    group->Initialize({silent});
    // Overlaps the first call, whose back end is still outstanding. It is waited for again but not
    // started again.
    group->Initialize({silent, Make(InitializationStatus::Success)});
    EXPECT_EQ(silent->starts, 1);  // never started twice while outstanding
    // The second back end has succeeded, but one outstanding report is enough to hold the result
    // back.
    engine->RunFrames(3);
    EXPECT_TRUE(group->calls.empty());
    // Raised by the test in the silent back end's place. This one report settles both Initialize
    // calls, and they share a single result.
    silent->OnServiceInitialized()(silent.get(), InitializationStatus::Success);
    engine->RunFrame();
    EXPECT_EQ(group->calls, (std::vector<std::string>{"before Success", "result Success", "after Success"}));
}

TEST_F(ServicesInitializerTest, AnEmptyGroupAnswersNoneAtOnceWithoutAfter) {
    // No frame is run: with nothing to wait for, the calls are made before Initialize returns,
    // unlike for a group with back ends.
    group->Initialize({});
    EXPECT_EQ(group->calls, (std::vector<std::string>{"before None", "result None"}));
}

}  // namespace
