/*
 * Checks how a GUI control shows and hides itself through its tweens, child controls and linked
 * objects, and when it reports completion. Show and Hide start the work, a poll in later frames
 * sees that it has settled, and then the callback runs; with nothing to animate or an inactive
 * object the callback runs before the call returns. The tests step frames by hand at 60 per
 * second, so frame counts stand for exact times.
 */
#include <vector>

#include "guikit/control/GUIControl.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;
using Modules::Legacy::Tweens::TweenScale;

namespace {

class GUIControlTest : public testsupport::EngineTest {
protected:
    // A control whose scale tween grows it from 0 to 1 in `duration`.
    GUIControl* MakeControl(const char* name, float duration = 0.5f, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        auto* control = go->AddComponent<GUIControl>();
        auto* tween = go->AddComponent<TweenScale>();
        tween->duration = duration;
        GUIControl::TweenData item;
        item.tween = tween;
        control->tweensData.push_back(item);
        return control;
    }
    static TweenScale* TweenOf(GUIControl* control) {
        // Valid just for controls from MakeControl, whose first entry is a TweenScale; the cast
        // itself checks nothing.
        return static_cast<TweenScale*>(control->tweensData[0].tween.get());
    }
};

TEST_F(GUIControlTest, EmptyControlsCompleteAtOnce) {
    GameObject* go = GameObject::Create("Empty");
    // Starts switched off so that the test can see Show activate the object.
    go->SetActive(false);
    auto* control = go->AddComponent<GUIControl>();
    int done = 0;
    control->Show([&](GUIControl* c) {
        EXPECT_EQ(c, control);
        ++done;
    });
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(done, 1);
    control->Hide([&](GUIControl*) { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(go->activeSelf());  // normal scale: stays on
    EXPECT_TRUE(control->IsShown());
    // With no entries nothing contradicts either state, so the control counts as shown and hidden
    // at once.
    EXPECT_TRUE(control->IsHidden());
    EXPECT_FALSE(control->IsAnimating());
}

TEST_F(GUIControlTest, ShowCompletesOnThePollAfterTheTweensSettle) {
    GUIControl* control = MakeControl("Panel");
    GameObject* extra = GameObject::Create("Glow");
    extra->SetActive(false);
    // The null entry has to be skipped by both Show and Hide.
    control->deactivateOnHideObjects = {extra, nullptr};
    int shown = 0;
    control->Show([&](GUIControl*) { ++shown; });
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_TRUE(control->IsAnimating());
    // 30 frames are 0.5 s, the tween's full length, yet the callback has not run.
    engine->RunFrames(30);
    EXPECT_EQ(shown, 0);
    engine->RunFrames(8);  // ended at 0.5 s; the next poll sees it
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(control->IsShown());
    EXPECT_EQ(control->transform()->localScale().x, 1.0f);

    int hidden = 0;
    control->Hide([&](GUIControl*) { ++hidden; });
    // 0.75 s leaves room for the 0.5 s tween and the poll after it.
    engine->RunFrames(45);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(extra->activeSelf());
    // Shrunk to nothing on hide: the control switches itself off.
    EXPECT_FALSE(control->gameObject()->activeSelf());
}

TEST_F(GUIControlTest, HideOfAnInactiveControlIsImmediate) {
    GUIControl* control = MakeControl("Panel");
    control->ShowImmediately();
    EXPECT_TRUE(control->IsShown());
    GameObject* extra = GameObject::Create("Glow");
    control->deactivateOnHideObjects = {extra};
    // An inactive object gets no frame updates, so a tween started now would never finish and the
    // callback would never come.
    control->gameObject()->SetActive(false);
    int hidden = 0;
    control->Hide([&](GUIControl*) { ++hidden; });
    EXPECT_EQ(hidden, 1);
    // The tween is put straight at its start, so the control does not appear half open when it is
    // next activated.
    EXPECT_EQ(TweenOf(control)->Factor(), 0.0f);
    EXPECT_FALSE(extra->activeSelf());
}

TEST_F(GUIControlTest, ShowUnderAnInactiveParentIsImmediateAndCompletes) {
    GameObject* parent = GameObject::Create("Screen");
    GUIControl* control = MakeControl("Panel", 0.5f, parent);
    // The control's own flag is still on; it is the parent that makes it inactive in the
    // hierarchy.
    parent->SetActive(false);
    int shown = 0;
    control->Show([&](GUIControl*) { ++shown; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(TweenOf(control)->Factor(), 1.0f);
    EXPECT_TRUE(control->IsShown());
}

TEST_F(GUIControlTest, ChildDelaysSpreadWithinTheirVariance) {
    GUIControl* parent = MakeControl("Parent", 0.1f);
    std::vector<GUIControl*> children;
    for (int i = 0; i < 8; ++i) {
        GUIControl* child = MakeControl("Child", 0.1f);
        GUIControl::ControlData item;
        item.control = child;
        item.showDelay = 0.2f;
        item.showDelayVariance = 0.1f;
        parent->controlsData.push_back(item);
        children.push_back(child);
    }
    // More than the parent's own 0.1 s tween, so the children's timing is part of the duration.
    EXPECT_NEAR(parent->ShowDuration(), 0.3f, 1e-6f);
    parent->Show();
    engine->RunFrames(9);  // 0.15 s: none has started
    for (GUIControl* child : children) EXPECT_EQ(TweenOf(child)->Factor(), 0.0f);
    engine->RunFrames(7);  // 0.2667 s: every one has
    int started = 0;
    // Each comparison adds 1 when true, so the sum is the number of children under way.
    for (GUIControl* child : children) started += TweenOf(child)->Factor() > 0.0f;
    EXPECT_EQ(started, 8);
    // A seeded spread: the children do not all start together.
    std::vector<float> factors;
    for (GUIControl* child : children) factors.push_back(TweenOf(child)->Factor());
    // If the smallest and largest factor differ, at least two children started at different times.
    EXPECT_NE(*std::min_element(factors.begin(), factors.end()), *std::max_element(factors.begin(), factors.end()));
}

TEST_F(GUIControlTest, EmptyItemsAreReportedOnHide) {
    GameObject* go = GameObject::Create("Broken");
    auto* control = go->AddComponent<GUIControl>();
    control->tweensData.push_back({});
    control->controlsData.push_back({});
    EXPECT_TRUE(control->IsShown());  // empty entries do not count
    // Hiding walks through the entries and logs each empty one with the object's name, instead of
    // failing on it.
    control->HideImmediately();
    EXPECT_TRUE(log->Contains(LogType::Error, "Broken: Tween on GUIControl component not set!"));
    EXPECT_TRUE(log->Contains(LogType::Error, "Broken: Child control on GUIControl component not set!"));
}

TEST_F(GUIControlTest, RealTimeControlsCompleteAtTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    GUIControl* control = MakeControl("Pause");
    // At time scale 0 scaled time stands still, so without this flag the tween would not advance.
    control->isAnimatingIgnoreTimeScale = true;
    int shown = 0;
    control->Show([&](GUIControl*) { ++shown; });
    engine->RunFrames(40);
    EXPECT_EQ(shown, 1);
}

TEST_F(GUIControlTest, CallbacksMayDestroyTheControlOrShowAgain) {
    GUIControl* control = MakeControl("Panel", 0.1f);
    int shows = 0;
    control->Show([&](GUIControl* c) {
        ++shows;
        // Each callback starts the next phase from inside the completion of the last. The sequence
        // is show, hide, show, so shows reaches 2, and the final Show also has to switch on a
        // control that hiding had switched off.
        c->Hide([&](GUIControl* again) { again->Show([&](GUIControl*) { ++shows; }); });
    });
    engine->RunFrames(60);
    EXPECT_EQ(shows, 2);
    EXPECT_TRUE(control->IsShown());

    // The control is gone when this callback returns, so the code that calls it must not touch the
    // control afterwards.
    control->Hide([](GUIControl* c) { Object::DestroyImmediate(c->gameObject()); });
    engine->RunFrames(30);
    // Looks the object up by name because control now dangles.
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);
}

}  // namespace
