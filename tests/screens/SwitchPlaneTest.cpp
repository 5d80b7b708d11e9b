/*
 * Runs whole transitions of a SwitchPlane built in code and times them in unscaled seconds.
 * MakePlane wires a root with a GUIControl, a scaling child and the plane. Each test then calls
 * ShowSwitchPlane and steps frames through RunUntil. What is checked is the order of events: input
 * locks inside the call, the callback runs when the plane has scaled in, and the lock opens after
 * it has scaled out. The lock is read in two ways, through the static UIManager state and through
 * the GUIManager's list of senders that hold it.
 */
#include <functional>
#include <string>
#include <vector>

#include "guikit/control/GUIControl.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/Time.h"
#include "platform/input/UIManager.h"
#include "screens/GUIManager.h"
#include "screens/SwitchPlane.h"
#include "support/EngineTest.h"

using namespace engine;
using Modules::Legacy::Tweens::TweenScale;

namespace {

class SwitchPlaneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gui = GameObject::Create("GUI")->AddComponent<GUIManager>();
    }

    // A plane whose child grows from nothing; its tween is made 1 s long so
    // the plane's own duration visibly wins.
    SwitchPlane* MakePlane(float scaleDuration) {
        GameObject* root = GameObject::Create("SwitchPlane");
        // The root stays inactive until the tween, the control and the plane are wired together,
        // so activation finds the fields already set.
        root->SetActive(false);
        GameObject* quad = GameObject::Create("Plane");
        quad->transform()->SetParent(root->transform());
        quad->transform()->SetLocalScale({0, 0, 1});
        auto* tween = quad->AddComponent<TweenScale>();
        tween->beginScale = {0, 0, 1};
        tween->duration = 1.0f;
        auto* control = root->AddComponent<GUIControl>();
        control->isAnimatingIgnoreTimeScale = true;
        GUIControl::TweenData item;
        item.tween = tween;
        control->tweensData.push_back(item);
        auto* plane = root->AddComponent<SwitchPlane>();
        plane->mainControl = control;
        plane->scaleDuration = scaleDuration;
        root->SetActive(true);
        return plane;
    }

    bool Locked() const { return !UIManager::InputEnabled(); }
    // Compares by identity, so it tells that this very component holds the lock, where Locked only
    // tells that input is off.
    bool Holds(Component* sender) const {
        for (const auto& held : gui->disablesInput) {
            if (held.get() == sender) return true;
        }
        return false;
    }

    // Runs frames until `done` or the limit; the seconds it took.
    float RunUntil(const std::function<bool()>& done, float limit = 5.0f) {
        // Unscaled time keeps counting at time scale 0, so the limit still ends the loop. The
        // condition is tested before the first frame, so one that already holds returns 0. A
        // timeout returns about the limit, which then fails the EXPECT_NEAR checks.
        const float start = Time::unscaledTime();
        while (!done() && Time::unscaledTime() - start < limit) engine->RunFrames(1);
        return Time::unscaledTime() - start;
    }

    GUIManager* gui = nullptr;
    std::vector<std::string> calls;
};

TEST_F(SwitchPlaneTest, CoversTheChangeAndKeepsInputLockedUntilItHasScaledOut) {
    SwitchPlane* plane = MakePlane(0.5f);
    plane->ShowSwitchPlane([this] { calls.push_back("covered"); });
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(Holds(plane));

    const float in = RunUntil([this] { return !calls.empty(); });
    EXPECT_NEAR(in, 0.5f, 0.15f);
    // The callback must not run before the child is at full scale, or the change behind the plane
    // would be seen.
    EXPECT_EQ(plane->mainControl->transform()->GetChild(0)->localScale().x, 1.0f);
    EXPECT_TRUE(Locked()) << "the plane still has to scale out";

    // The second wait starts at the callback, so it measures the scale-out alone; the whole
    // transition takes about 1 s.
    const float out = RunUntil([this] { return !Locked(); });
    EXPECT_NEAR(out, 0.5f, 0.15f);
    EXPECT_TRUE(plane->mainControl->IsHidden());
    EXPECT_FALSE(plane->IsTransitionRunning());
    EXPECT_EQ(calls, std::vector<std::string>{"covered"});
}

TEST_F(SwitchPlaneTest, ScalesOnUnscaledTimeAndAllowsNoCallback) {
    SwitchPlane* plane = MakePlane(0.25f);
    Time::SetTimeScale(0.0f);
    plane->ShowSwitchPlane(nullptr);
    EXPECT_TRUE(Locked());
    const float took = RunUntil([this] { return !Locked(); });
    // Both halves are in this one wait: 0.25 s in and 0.25 s out.
    EXPECT_NEAR(took, 0.5f, 0.2f);
    EXPECT_TRUE(plane->mainControl->IsHidden());
}

// A second request while the plane is up or moving is served at once, but
// the lock stays with the running transition until its scale-out ends.
TEST_F(SwitchPlaneTest, ASecondRequestRunsAtOnceAndLeavesTheLockToTheRunningTransition) {
    struct Case {
        const char* when;
        float after;  // seconds into the first transition; < 0: from its callback
    };
    // With 0.5 s each way, 0.2 s falls in the scale-in (0 to 0.5) and 0.75 s in the scale-out (0.5
    // to 1.0). The negative value makes the request from inside the first callback.
    const Case cases[] = {{"scaling in", 0.2f}, {"covering the screen", -1.0f}, {"scaling out", 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        calls.clear();
        SwitchPlane* plane = MakePlane(0.5f);
        bool secondRan = false;
        auto second = [&] {
            plane->ShowSwitchPlane([&] { secondRan = true; });
            EXPECT_TRUE(secondRan) << "the second callback runs inside the call";
            EXPECT_TRUE(Locked());
            EXPECT_TRUE(Holds(plane));
        };
        plane->ShowSwitchPlane([&] {
            calls.push_back("first");
            if (c.after < 0) second();
        });
        if (c.after >= 0) {
            // A condition that never holds turns RunUntil into a plain wait of c.after seconds.
            RunUntil([&] { return false; }, c.after);
            second();
        }
        RunUntil([this] { return !Locked(); });
        EXPECT_TRUE(secondRan);
        EXPECT_EQ(calls, std::vector<std::string>{"first"});
        EXPECT_TRUE(plane->mainControl->IsHidden()) << "input comes back only once the plane is gone";
        EXPECT_FALSE(plane->IsTransitionRunning());
        // The frame after Destroy lets the old plane go before the next case builds its own.
        Object::Destroy(plane->gameObject());
        engine->RunFrames(1);
    }
}

TEST_F(SwitchPlaneTest, APlaneWithoutControlServesTheRequestAtOnceAndUnlocks) {
    // No mainControl is set, so there is nothing to animate: the callback runs inside the call and
    // the lock is open again when it returns.
    SwitchPlane* plane = GameObject::Create("Bare")->AddComponent<SwitchPlane>();
    bool ran = false;
    plane->ShowSwitchPlane([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Locked());
}

}  // namespace
