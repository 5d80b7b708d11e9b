/*
 * Checks that a callback runs once when something awaited is over: an operation object, another
 * type with a done flag, or a coroutine task run step by step. StartRoutine puts the wait on a
 * shared host component and returns a handle, AllRoutines lists what is still running, and
 * StopRoutine ends a wait without its callback. Frames are driven by hand through the engine, so a
 * test can pin down the frame in which something happens.
 */
#include <memory>
#include <stdexcept>

#include "framework/utilities/AsyncOperationExtension.h"
#include "support/EngineTest.h"

namespace {

using engine::Coroutine;

struct FakeOperation : AsyncOperation {
    bool done = false;
    bool isDone() const override { return done; }
    float progress() const override { return done ? 1.0f : 0.5f; }
};

// A legacy-request-like type: only a done flag.
struct FakeRequest {
    bool finished = false;
    bool isDone() const { return finished; }
};

struct Steps {
    int stepsRun = 0;
    engine::Routine Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            // Raised before the suspension, so it counts steps begun, not steps whose wait is
            // over.
            ++stepsRun;
            co_await engine::WaitForSeconds(100.0);  // what a step waits for is ignored
        }
    }
    // Counts once on each side of the await, so stepsRun reaches 2 when the outer routine resumes,
    // whether or not the child ran.
    engine::Routine Nested(bool& childRan) {
        ++stepsRun;
        co_await Child(childRan);
        ++stepsRun;
    }
    engine::Routine Child(bool& ran) {
        // Set by the body, which tells a child that ran from one that was merely created.
        ran = true;
        co_return;
    }
    engine::Routine Throws() {
        // Suspends first, so the exception is thrown while a frame runs and not inside
        // StartRoutine.
        co_await engine::NextFrame();
        throw std::runtime_error("step failed");
    }
};

class AsyncOperationExtensionTest : public testsupport::EngineTest {
protected:
    int calls = 0;
    engine::Action<> callback() {
        // Counts rather than sets a flag, so a callback that ran twice would show.
        return [this] { ++calls; };
    }
};

TEST_F(AsyncOperationExtensionTest, DoneOperationCallsBackInsideStartAndLeavesNoHandle) {
    auto op = std::make_shared<FakeOperation>();
    op->done = true;
    const Coroutine handle = AsyncOperationExtension::StartRoutine(op, callback());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AsyncOperationExtension::AllRoutines().empty());
    AsyncOperationExtension::StopRoutine(handle);  // already over: nothing
    // The extra frames would expose a second call from a routine left behind.
    engine->RunFrames(2);
    EXPECT_EQ(calls, 1);

    // The host exists even though this operation did not have to wait.
    AsyncOperationBehaviour* host = AsyncOperationExtension::Host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->name(), AsyncOperationExtension::HostObjectName);
    EXPECT_TRUE(host->gameObject()->persistent());
}

TEST_F(AsyncOperationExtensionTest, PendingOperationIsCheckedEachFrameAndKeptAlive) {
    // weak watches the lifetime without extending it, and raw lets the test finish the operation
    // after its own shared pointer is gone.
    std::weak_ptr<FakeOperation> weak;
    FakeOperation* raw = nullptr;
    {
        auto op = std::make_shared<FakeOperation>();
        weak = op;
        raw = op.get();
        AsyncOperationExtension::StartRoutine(op, callback());
    }
    ASSERT_FALSE(weak.expired());  // the routine holds it
    EXPECT_EQ(AsyncOperationExtension::AllRoutines().size(), 1u);
    engine->RunFrames(3);
    EXPECT_EQ(calls, 0);
    // raw is valid here only because the routine still owns the operation. The next frame ends the
    // routine and frees it, so raw must not be used after that.
    raw->done = true;
    engine->RunFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AsyncOperationExtension::AllRoutines().empty());
    EXPECT_TRUE(weak.expired());
}

TEST_F(AsyncOperationExtensionTest, AnyTypeWithADoneFlagWaitsTheSameWay) {
    auto request = std::make_shared<FakeRequest>();
    AsyncOperationExtension::StartRoutine(request, callback());
    engine->RunFrame();
    EXPECT_EQ(calls, 0);
    request->finished = true;
    engine->RunFrame();
    EXPECT_EQ(calls, 1);
    // A null request has no flag to read, so it is refused in the call itself and not in a later
    // frame.
    EXPECT_THROW(AsyncOperationExtension::StartRoutine(std::shared_ptr<FakeRequest>{}, callback()),
                 std::invalid_argument);
}

TEST_F(AsyncOperationExtensionTest, ThreeStepTaskCallsBackThreeFramesAfterTheStart) {
    Steps steps;
    AsyncOperationExtension::StartRoutine(steps.Run(3), callback());
    // The first step runs inside StartRoutine, and the next two frames run steps two and three.
    // The third frame resumes past the last wait, ends the task and calls back, so each 100 second
    // wait costs one frame.
    EXPECT_EQ(steps.stepsRun, 1);
    engine->RunFrames(2);
    EXPECT_EQ(steps.stepsRun, 3);
    EXPECT_EQ(calls, 0);
    engine->RunFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AsyncOperationExtension::AllRoutines().empty());
}

TEST_F(AsyncOperationExtensionTest, NestedRoutineValueIsIgnoredNotRun) {
    Steps steps;
    bool childRan = false;
    AsyncOperationExtension::StartRoutine(steps.Nested(childRan), callback());
    engine->RunFrame();
    // The awaited child is treated like any other awaited value: one frame passes, then the outer
    // routine goes on to its second count and ends.
    EXPECT_EQ(steps.stepsRun, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(childRan);
}

TEST_F(AsyncOperationExtensionTest, NullCallbackIsAllowed) {
    Steps steps;
    auto op = std::make_shared<FakeOperation>();
    op->done = true;
    // One call leaves the callback out and the other passes an empty one; both must finish without
    // trying to run it.
    AsyncOperationExtension::StartRoutine(op);
    AsyncOperationExtension::StartRoutine(steps.Run(1), {});
    engine->RunFrame();
    EXPECT_TRUE(AsyncOperationExtension::AllRoutines().empty());
}

TEST_F(AsyncOperationExtensionTest, StopRoutineStopsOnlyItsOwnRoutines) {
    auto op = std::make_shared<FakeOperation>();
    const Coroutine handle = AsyncOperationExtension::StartRoutine(op, callback());
    ASSERT_TRUE(handle);

    // Neither an empty handle nor an unknown id may end the running wait, which the count of one
    // below confirms.
    AsyncOperationExtension::StopRoutine(Coroutine{});
    AsyncOperationExtension::StopRoutine(Coroutine{handle.id + 100});  // not started here
    EXPECT_EQ(AsyncOperationExtension::AllRoutines().size(), 1u);

    AsyncOperationExtension::StopRoutine(handle);
    EXPECT_TRUE(AsyncOperationExtension::AllRoutines().empty());
    // Set after the stop, so a routine that was still polling would call back in the next frames.
    op->done = true;
    engine->RunFrames(2);
    EXPECT_EQ(calls, 0);  // stopped: no callback
}

TEST_F(AsyncOperationExtensionTest, StopRoutineDoesNotTouchOtherHostsRoutines) {
    // Runs an endless routine on a component of its own, so any stop would show as a tick count
    // that no longer grows.
    struct Other : engine::Component {
        int ticks = 0;
        engine::Routine Tick() {
            while (true) {
                ++ticks;
                co_await engine::NextFrame();
            }
        }
    };
    Other* other = engine::GameObject::Create("other")->AddComponent<Other>();
    const Coroutine foreign = other->StartCoroutine(other->Tick());
    // Called before the stop, so that the extension is set up when it is given the foreign handle.
    AsyncOperationExtension::Initialize();
    AsyncOperationExtension::StopRoutine(foreign);
    engine->RunFrames(2);
    // One tick runs inside StartCoroutine and one in each of the two frames; a stopped routine
    // would have stayed at 1.
    EXPECT_EQ(other->ticks, 3);
}

TEST_F(AsyncOperationExtensionTest, FailingTaskIsLoggedAndForgotten) {
    Steps steps;
    AsyncOperationExtension::StartRoutine(steps.Throws(), callback());
    // The throw happens in this frame and ends the routine. It does not leave RunFrame, and the
    // callback is not run.
    engine->RunFrame();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log->Contains(engine::LogType::Exception, "step failed"));
    EXPECT_TRUE(AsyncOperationExtension::AllRoutines().empty());
}

TEST_F(AsyncOperationExtensionTest, DestroyedHostIsRemadeOnTheNextStart) {
    auto op = std::make_shared<FakeOperation>();
    AsyncOperationExtension::StartRoutine(op, callback());
    AsyncOperationBehaviour* first = AsyncOperationExtension::Host();
    // Takes the host component with it, so first must not be used after this line.
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(AsyncOperationExtension::Host(), nullptr);
    EXPECT_TRUE(AsyncOperationExtension::AllRoutines().empty());  // its routines died with it

    auto second = std::make_shared<FakeOperation>();
    AsyncOperationExtension::StartRoutine(second, callback());
    ASSERT_NE(AsyncOperationExtension::Host(), nullptr);
    EXPECT_EQ(AsyncOperationExtension::AllRoutines().size(), 1u);
    second->done = true;
    engine->RunFrame();
    // The one call belongs to second: op is still unfinished and its routine went with the first
    // host.
    EXPECT_EQ(calls, 1);
}

}  // namespace
