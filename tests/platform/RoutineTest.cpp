/*
 * Drives coroutines frame by frame through the test engine and compares the steps they record with
 * the frames in which they should resume. Runner's routines append to one steps vector, so its
 * order shows how routines and frames interleave. A routine runs up to its first wait inside
 * StartCoroutine; after that it advances as RunFrame or RunFrames is called. The expected numbers
 * rest on frames of 1/60 second.
 */
#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> steps;

    Routine Scaled(double seconds) {
        steps.push_back("begin");
        co_await WaitForSeconds(seconds);
        steps.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine Realtime(double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        steps.push_back("real@" + std::to_string(Time::frameCount()));
    }
    // Started after frame 1 this gives f1, f2, eof2, eof3: the first EndOfFrame is reached during
    // frame 2 and ends within it, the second has to wait for frame 3.
    Routine Frames() {
        steps.push_back("f" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        steps.push_back("f" + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        steps.push_back("eof" + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        steps.push_back("eof" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        steps.push_back("inner");
        co_await NextFrame();
        steps.push_back("inner done");
    }
    Routine Outer() {
        steps.push_back("outer");
        co_await Inner();
        steps.push_back("outer done");
    }
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame();
        }
    }
    // The predicate reads through flag at each check, so the pointed-to bool must outlive the
    // routine.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        steps.push_back("until");
    }
    Routine Throws() {
        // Waiting first makes the throw happen inside the engine's frame, not inside
        // StartCoroutine.
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
};

class RoutineTest : public testsupport::EngineTest {
protected:
    Runner* MakeRunner() { return GameObject::Create("R")->AddComponent<Runner>(); }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndScaledWaitCountsFrames) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->Scaled(0.5));
    EXPECT_EQ(r->steps, std::vector<std::string>{"begin"});
    // 0.5 s is 30 frames: after 29 the wait still holds, and the 30th ends it.
    engine->RunFrames(29);
    EXPECT_EQ(r->steps.size(), 1u);
    engine->RunFrame();
    EXPECT_EQ(r->steps.back(), "scaled@30");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledButNotRealtimeWaits) {
    auto* r = MakeRunner();
    Time::SetTimeScale(0.0f);
    r->StartCoroutine(r->Scaled(0.1));
    r->StartCoroutine(r->Realtime(0.1));
    engine->RunFrames(60);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin", "real@6"}));
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    engine->RunFrames(6);
    // The 60 frozen frames added nothing to the scaled wait; its 0.1 s took the 6 frames after
    // time resumed, hence 66.
    EXPECT_EQ(r->steps.back(), "scaled@66");
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
    auto* r = MakeRunner();
    engine->RunFrame();
    r->StartCoroutine(r->Frames());
    engine->RunFrames(3);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"f1", "f2", "eof2", "eof3"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItFirst) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->Outer());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"outer", "inner"}));
    engine->RunFrame();
    EXPECT_EQ(r->steps, (std::vector<std::string>{"outer", "inner", "inner done", "outer done"}));
    EXPECT_EQ(engine->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, StopByHandleStopAllAndWaitUntil) {
    auto* r = MakeRunner();
    bool flag = false;
    auto a = r->StartCoroutine(r->Forever());
    r->StartCoroutine(r->Until(&flag));
    engine->RunFrames(2);
    r->StopCoroutine(a);
    engine->RunFrames(2);
    // One tick came at the start and one in each of the two frames before the stop.
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "tick"), 3);
    flag = true;
    engine->RunFrame();
    EXPECT_EQ(r->steps.back(), "until");
    r->StartCoroutine(r->Forever());
    r->StopAllCoroutines();
    EXPECT_EQ(engine->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->Forever());
    r->gameObject()->SetActive(false);
    // Deactivation drops the routine at once, with no frame in between.
    EXPECT_EQ(engine->runningRoutineCount(), 0);
    engine->RunFrames(2);
    EXPECT_EQ(r->steps.size(), 1u);
    // Starting on an inactive object is refused with an error.
    EXPECT_FALSE(r->StartCoroutine(r->Forever()));
    EXPECT_TRUE(log->Contains(LogType::Error, "is inactive"));

    r->gameObject()->SetActive(true);
    r->StartCoroutine(r->Forever());
    Object::Destroy(r->gameObject());
    // The count is read after frames have run, so removal need not happen inside Destroy itself.
    engine->RunFrames(2);
    EXPECT_EQ(engine->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, ExceptionStopsTheRoutineAndIsLogged) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->Throws());
    engine->RunFrames(2);
    EXPECT_TRUE(log->Contains(LogType::Exception, "routine failed"));
    EXPECT_EQ(engine->runningRoutineCount(), 0);
}

}  // namespace
