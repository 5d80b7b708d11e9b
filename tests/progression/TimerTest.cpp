/*
 * Drives timers by hand with fixed steps and compares what they report with what was expected.
 * Most tests hang actions on a timer that append a word to a shared trace, so the trace shows both
 * what fired and in which order. Update and LoopUpdate take the time step from the caller, so
 * these runs do not depend on real time. The diagnostic timer is the exception: it gets no steps
 * and measures between Start and Stop.
 */
#include <string>
#include <vector>

#include "progression/CurveTimer.h"
#include "progression/DiagnosticTimer.h"
#include "progression/Timer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TimerTest : public testsupport::EngineTest {
protected:
    // What happened, in order: "finished", "callback", event names.
    std::vector<std::string> trace;
    // The text is copied into the action, so it can be called long after this method has returned.
    Action<Timer*> Note(std::string what) {
        return Action<Timer*>([this, what](Timer*) { trace.push_back(what); });
    }
    void Watch(Timer& timer) { timer.OnFinished += Note("finished"); }
};

TEST_F(TimerTest, AOneShotRunEndsOnTheStepAfterItsTime) {
    // A step tests whether the time is past the limit before it adds its own share. The times go
    // 0.5, 1.0, 1.5, and the fourth step finds 1.5 > 1.0 and ends the run, OnFinished ahead of the
    // callback.
    Timer timer(1.0f, false);
    EXPECT_TRUE(timer.IsFinished());
    Watch(timer);
    timer.Start(Note("callback"));
    timer.Update(0.5f);
    timer.Update(0.5f);
    EXPECT_FLOAT_EQ(timer.CurrentT(), 1.0f);
    EXPECT_TRUE(timer.IsStarted());
    EXPECT_TRUE(trace.empty());
    timer.Update(0.5f);  // 1.0 is not past 1.0 yet: the run goes on once more
    EXPECT_TRUE(timer.IsStarted());
    timer.Update(0.5f);
    EXPECT_FALSE(timer.IsStarted());
    EXPECT_TRUE(timer.IsFinished());
    EXPECT_EQ(trace, (std::vector<std::string>{"finished", "callback"}));
    timer.Update(0.5f);  // idle
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(TimerTest, StartWhileRunningKeepsTheFirstCallback) {
    Timer timer(0.1f, false);
    timer.Start(Note("first"));
    timer.Start(Note("second"));
    // Three steps are needed: 0.1 is not past the limit, 0.2 is, and the third step ends the run.
    for (int i = 0; i < 3; ++i) timer.Update(0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"first"});
}

TEST_F(TimerTest, EventsFireOnceInOrderWithinTheirTime) {
    Timer timer(1.0f, false);
    timer.AddEvent("zero", 0.0f, Note("zero"));
    timer.AddEvent("half", 0.5f, Note("half"));
    timer.AddEvent("quarter", 0.25f, Note("quarter"));
    timer.AddEvent("late", 1.5f, Note("late"));      // beyond the run: refused
    timer.AddEvent("half", 0.1f, Note("again"));     // the name exists
    timer.AddEvent("", 0.1f, Note("nameless"));      // no name
    timer.AddEvent("negative", -0.1f, Note("neg"));  // before the start
    timer.AddEvent("none", 0.1f, nullptr);           // no action
    EXPECT_EQ(timer.GetEvent("late"), nullptr);
    timer.AddEvent("moved", 0.2f, Note("moved"));
    timer.SetEventTime("moved", 5.0f);  // allowed, so it never fires in a run
    timer.SetEventTime("half", -1.0f);  // ignored

    timer.Start();
    // That zero fires alone also shows that half kept its 0.5; at -1.0 it would be due here.
    timer.Update(0.01f);
    EXPECT_EQ(trace, std::vector<std::string>{"zero"});
    timer.Update(0.6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"zero", "half", "quarter"}));  // event order, not time order
    while (timer.IsStarted()) timer.Update(0.2f);
    EXPECT_EQ(trace.size(), 3u);
    EXPECT_TRUE(timer.GetEvent("quarter")->isTriggered);
    timer.Start();
    EXPECT_FALSE(timer.GetEvent("quarter")->isTriggered);  // a new run re-arms them
}

TEST_F(TimerTest, ActionsMayChangeTheEventsAndTheTimerWhileItWalksThem) {
    Timer timer(1.0f, false);
    timer.AddEvent("a", 0.1f, Action<Timer*>([&](Timer* t) {
                       trace.push_back("a");
                       // The action goes on using its captures after removing its own event, so
                       // the timer must keep a running action alive until it returns.
                       t->RemoveEvent("a");  // itself
                       t->RemoveEvent("b");  // one still to come
                       t->AddEvent("d", 0.0f, Note("d"));
                       t->SetEventAction("c", Note("c replaced"));
                   }));
    timer.AddEvent("b", 0.1f, Note("b"));
    timer.AddEvent("c", 0.1f, Note("c"));
    timer.AddEvent("e", 0.1f, Action<Timer*>([&](Timer* t) {
                       trace.push_back("e");
                       t->SetEventAction("e", Note("e replaced"));  // while it runs
                       t->Stop();
                   }));
    timer.AddEvent("f", 0.1f, Note("f"));  // the timer stopped first
    timer.Start();
    timer.Update(0.2f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "c replaced", "e"}));
    EXPECT_TRUE(timer.IsFinished());
    // What is left is c, e, f, d in list order. The new action of e no longer stops the timer, so
    // f and d are reached.
    timer.Start();
    timer.Update(0.2f);  // the event added mid-walk fires in a later step
    EXPECT_EQ(trace.at(3), "c replaced");
    EXPECT_EQ(trace.at(4), "e replaced");
    EXPECT_EQ(trace.at(5), "f");
    EXPECT_EQ(trace.at(6), "d");
}

TEST_F(TimerTest, AFinishedRunMayStartTheNext) {
    Timer timer(0.1f, false);
    int runs = 0;
    // Start is ignored while a run is on, so the old run must have ended before this callback is
    // made. A run takes three steps, so three runs fit into the 20.
    Action<Timer*> again([&](Timer* t) {
        if (++runs < 3) t->Start(again);
    });
    timer.Start(again);
    for (int i = 0; i < 20; ++i) timer.Update(0.1f);
    EXPECT_EQ(runs, 3);
}

TEST_F(TimerTest, ALoopingRunRestartsFromZeroWithoutItsCallback) {
    Timer timer(0.5f, true);
    Watch(timer);
    timer.Start(Note("callback"));
    for (int i = 0; i < 4; ++i) timer.Update(0.3f);  // 0.3, 0.6, ends (restart at 0), 0.3
    EXPECT_EQ(trace, (std::vector<std::string>{"finished", "callback"}));
    EXPECT_TRUE(timer.IsStarted());
    EXPECT_FLOAT_EQ(timer.CurrentTime(), 0.3f);
    // From 0.3 the steps give 0.6, the restart at 0, and 0.3: one more finish, with the callback
    // used up by the first run.
    for (int i = 0; i < 3; ++i) timer.Update(0.3f);
    EXPECT_EQ(trace, (std::vector<std::string>{"finished", "callback", "finished"}));
}

TEST_F(TimerTest, PauseResumeAndStop) {
    Timer timer(1.0f, false);
    timer.Pause();  // not started: ignored
    EXPECT_FALSE(timer.IsPaused());
    timer.Start(Note("callback"));
    timer.Pause();
    timer.Update(0.5f);
    EXPECT_FLOAT_EQ(timer.CurrentTime(), 0.0f);
    timer.Resume();
    timer.Update(0.5f);
    EXPECT_FLOAT_EQ(timer.CurrentT(), 0.5f);
    // Stop puts the time back to zero and ends the run without its callback.
    timer.Stop();
    EXPECT_TRUE(timer.IsFinished());
    EXPECT_FLOAT_EQ(timer.CurrentTime(), 0.0f);
    EXPECT_TRUE(trace.empty());
}

TEST_F(TimerTest, LoopUpdateCountsLoopsAndFiresWhatWasMissed) {
    Timer timer(1.0f, false);
    Watch(timer);
    timer.AddEvent("early", 0.2f, Note("early"));
    timer.AddEvent("late", 0.95f, Note("late"));
    std::vector<float> updates;
    timer.OnUpdate = Timer::UpdateCallback([&](Timer* t, float dt) { updates.push_back(t->CurrentTime() + dt); });
    timer.Start();
    timer.LoopUpdate(0.9f);
    EXPECT_EQ(trace, std::vector<std::string>{"early"});
    EXPECT_FLOAT_EQ(updates.at(0), 0.9f);  // called before the time moves
    timer.LoopUpdate(0.7f);                // 1.6: rounds to two loops
    // The count rounds 1.6 to 2 while LoopCurrentT keeps the fraction 0.6. OnFinished is raised
    // once per counted loop, and the timer stays started though it was not created as a looping
    // one.
    EXPECT_EQ(timer.LoopCount(), 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"early", "late", "finished", "late", "finished"}));
    EXPECT_FALSE(timer.GetEvent("early")->isTriggered);
    EXPECT_NEAR(timer.LoopCurrentT(), 0.6f, 1e-5f);
    EXPECT_TRUE(timer.IsStarted());
}

TEST_F(TimerTest, LoopCountsRoundHalvesToEven) {
    // Halves go to the even neighbour, so 2.5 gives 2 where rounding halves up would give 3. The
    // three halves are exact as floats, so the ties are real.
    const struct {
        float step;
        int loops;
    } cases[] = {{1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {1.4f, 1}};
    for (const auto& c : cases) {
        Timer timer(1.0f, false);
        timer.Start();
        timer.LoopUpdate(c.step);
        EXPECT_EQ(timer.LoopCount(), c.loops) << c.step;
    }
}

TEST_F(TimerTest, WithoutALengthLoopUpdateCountsNoLoop) {
    // Time divided by a zero length would be infinite, so count and progress must stay at 0 and
    // OnFinished silent.
    Timer timer(0.0f, false);
    Watch(timer);
    timer.Start();
    timer.LoopUpdate(0.5f);
    EXPECT_EQ(timer.LoopCount(), 0);
    EXPECT_FLOAT_EQ(timer.CurrentT(), 0.0f);
    EXPECT_FLOAT_EQ(timer.LoopCurrentT(), 0.0f);
    EXPECT_TRUE(trace.empty());
}

TEST_F(TimerTest, CreateRefusesANegativeTime) {
    EXPECT_EQ(Timer::Create(-1.0f, false), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "Create Timer ERROR : maxTime < 0!!!"));
    auto timer = Timer::Create(2.0f, true);
    ASSERT_NE(timer, nullptr);
    // Where Create returns null for a negative time, this call ignores it and keeps the old
    // length.
    timer->SetMaxTime(-3.0f);
    EXPECT_FLOAT_EQ(timer->MaxTime(), 2.0f);
    EXPECT_TRUE(timer->IsLoop());
}

TEST_F(TimerTest, ACurveTimersProgressPassesThroughItsCurve) {
    AnimationCurve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(1.0f, 2.0f);
    CurveTimer timer(2.0f, false, curve);
    timer.Start();
    timer.Update(0.5f);
    // 0.5 of 2 seconds is 0.25 of the run, and that fraction goes into the curve. The base
    // reference must give the same value, so code holding a plain Timer gets the curve too.
    EXPECT_NEAR(timer.CurrentT(), curve.Evaluate(0.25f), 1e-6f);
    Timer& base = timer;
    EXPECT_NEAR(base.CurrentT(), curve.Evaluate(0.25f), 1e-6f);
}

TEST_F(TimerTest, ADiagnosticTimerReportsEachStopAndAddsUp) {
    DiagnosticTimer timer(7);
    std::vector<int> finished;
    timer.OnFinish += Action<DiagnosticTimer*>([&](DiagnosticTimer* t) { finished.push_back(t->ID()); });
    // A Stop before any Start reports nothing, and the doubled Start still leads to one report.
    // Elapsed adds up over the runs; equality is allowed below because a run may be shorter than
    // the clock can tell.
    timer.Stop();  // not started
    timer.Start();
    timer.Start();
    timer.Stop();
    const TimeSpan first = timer.Elapsed();
    timer.Start();
    timer.Stop();
    EXPECT_EQ(finished, (std::vector<int>{7, 7}));
    EXPECT_GE(timer.Elapsed(), first);
    EXPECT_FALSE(timer.IsStarted());
}

}  // namespace
