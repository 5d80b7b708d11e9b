/*
 * Tests the tweener base class and the tweens built on it: timing, easing, wrapping, callbacks and
 * the values written to their targets. A probe tween records what the base class hands down, so
 * timing can be checked without a target; later tests drive colours, materials, transforms,
 * templates and layout cells. A frame is 1/60 of a second, so frame counts stand for durations,
 * and a probe with no duration set takes one second. Waits are often a frame or more longer than
 * the sum, which leaves room for rounding in the added-up time.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/tweens/SceneTweens.h"
#include "guikit/tweens/TransformTweens.h"
#include "guikit/tweens/TweenColor.h"
#include "platform/core/Application.h"
#include "platform/core/Messages.h"
#include "platform/core/Time.h"
#include "platform/graphics/Material.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Template.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteKit.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace Modules::Legacy::Tweens;

namespace {

// A tween that records what it is handed.
class ProbeTween : public Tweener {
public:
    // Holds the factor after clamping and easing, and whether the pass was finished, one entry for
    // each update.
    std::vector<std::pair<float, bool>> samples;
    // Writes the inherited factor directly, so a pass can begin midway without running frames to
    // get there.
    void SetFactor(float f) { factor = f; }

protected:
    void TweenUpdateRuntime(float f, bool isFinished) override { samples.emplace_back(f, isFinished); }
};

class TweenerTest : public testsupport::EngineTest {
protected:
    ProbeTween* MakeProbe(const char* name = "Probe") { return GameObject::Create(name)->AddComponent<ProbeTween>(); }
};

TEST_F(TweenerTest, TweensStartDisabledAndRunAfterTheirDelay) {
    ProbeTween* tween = MakeProbe();
    EXPECT_FALSE(tween->enabled());
    EXPECT_TRUE(tween->IsBeginStateSet());
    int finished = 0;
    // The first argument is the delay: 0.5 seconds are 30 frames. The run itself takes 60 more and
    // ends near frame 90; 92 have passed at the last check.
    tween->SetEndState(0.5f, [&](ITweener*) { ++finished; });
    engine->RunFrames(30);  // the delay
    EXPECT_EQ(tween->Factor(), 0.0f);
    engine->RunFrames(31);
    // 31 frames after the delay the factor is 30/60 or 31/60, depending on whether the first of
    // them already counts. The tolerance of 0.02 accepts both.
    EXPECT_NEAR(tween->Factor(), 0.5f, 0.02f);
    EXPECT_TRUE(tween->IsRun());
    engine->RunFrames(31);
    EXPECT_EQ(tween->Factor(), 1.0f);  // clamped exactly
    EXPECT_FALSE(tween->enabled());
    EXPECT_TRUE(tween->IsEndStateSet());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tween->samples.back(), std::make_pair(1.0f, true));

    tween->SetBeginState(0.0f, nullptr);  // runs back from where it stands
    // The whole way back takes 60 frames, and two are spare.
    engine->RunFrames(62);
    EXPECT_EQ(tween->Factor(), 0.0f);
    EXPECT_TRUE(tween->IsBeginStateSet());
    EXPECT_EQ(finished, 1);  // the callback was replaced
}

TEST_F(TweenerTest, OnAnInactiveObjectTheStateIsSetAtOnce) {
    ProbeTween* tween = MakeProbe();
    tween->gameObject()->SetActive(false);
    int finished = 0;
    // This test runs no frames at all, so the callback has to be called from inside SetEndState,
    // whatever the delay.
    tween->SetEndState(0.0f, [&](ITweener* t) {
        ++finished;
        EXPECT_EQ(t, static_cast<ITweener*>(tween));
    });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tween->Factor(), 1.0f);
    EXPECT_TRUE(tween->IsEndStateSet());
    tween->SetBeginState(0.0f, nullptr);
    EXPECT_EQ(tween->Factor(), 0.0f);
}

TEST_F(TweenerTest, TimedCallbacksFireOnForwardPassesOnly) {
    ProbeTween* tween = MakeProbe();
    tween->style = Style::Loop;
    tween->duration = 0.5f;
    int fired = 0;
    tween->AddTimedCallback("half", 0.45f, [&](ITweener*) { ++fired; });  // off the frame grid: both tests are strict
    tween->AddTimedCallback("half", 0.1f, [&](ITweener*) { fired += 100; });  // the first entry stays
    tween->AddTimedCallback("", 0.2f, [&](ITweener*) { fired += 1000; });     // no key: ignored
    tween->Play(true);
    // 120 frames are two seconds, which is four passes of half a second with one call in each. A
    // total of exactly 4 also rules out the other two callbacks, which would have added 100 or
    // 1000.
    engine->RunFrames(120);  // four passes
    EXPECT_EQ(fired, 4);

    tween->style = Style::Once;
    // Starts near the end, so the backward pass has nearly the whole range to cover and an
    // unchanged count is due to its direction.
    tween->SetFactor(0.9f);
    tween->SetBeginState();
    engine->RunFrames(60);
    EXPECT_TRUE(tween->IsBeginStateSet());
    EXPECT_EQ(fired, 4);

    // A forward pass would fire again if the entry were still there. The count also shows that the
    // rejected second "half" was not waiting behind the first, as it would add 100.
    tween->RemoveTimedCallback("half");
    tween->SetEndState(0.0f, nullptr);
    engine->RunFrames(60);
    EXPECT_EQ(fired, 4);
}

TEST_F(TweenerTest, EasesShapeTheFactor) {
    // The expected values follow sine curves. EaseOut is sin(x * pi / 2), so 0.25 gives 0.3826834,
    // and EaseIn is 1 - sin((1 - x) * pi / 2), so 0.5 gives 0.2928932. The steeper forms square
    // the distance from the flat end: 0.2928932 squared is 0.0857864 for EaseIn, and 1 minus that
    // is 0.9142136 for EaseOut. EaseInOut is x - sin(2 * pi * x) / (2 * pi), 0.0908451 at 0.25;
    // its steeper form there is twice the square, 0.0165056.
    const struct {
        Method method;
        bool steeper;
        float in, out;
    } cases[] = {
        {Method::Linear, true, 0.3f, 0.3f},
        {Method::EaseOut, true, 0.5f, 0.9142136f},
        {Method::EaseOut, false, 0.25f, 0.3826834f},
        {Method::EaseIn, true, 0.5f, 0.0857864f},
        {Method::EaseIn, false, 0.5f, 0.2928932f},
        {Method::EaseInOut, true, 0.25f, 0.0165056f},
        {Method::EaseInOut, false, 0.25f, 0.0908451f},
        {Method::Linear, false, 1.5f, 1.0f},  // clamped
    };
    ProbeTween* tween = MakeProbe();
    for (const auto& c : cases) {
        tween->method = c.method;
        tween->steeperCurves = c.steeper;
        // Sample evaluates the given factor directly, so the table needs neither frames nor a
        // running tween.
        tween->Sample(c.in, false);
        EXPECT_NEAR(tween->samples.back().first, c.out, 1e-5f) << ToString(c.method) << " " << c.in;
    }
    tween->method = Method::Linear;
    tween->useCurve = true;  // the default curve keeps the ends
    tween->Sample(1.0f, false);
    EXPECT_NEAR(tween->samples.back().first, 1.0f, 1e-5f);
}

TEST_F(TweenerTest, LoopAndPingPongWrapTheFactor) {
    // Loop wraps and PingPong reflects. From 0.9 a step of 0.35 reaches 1.25: Loop goes on from
    // 0.25 to 0.6, while PingPong turns at 1 to 0.75 and then falls to 0.4. Reversed from 0.1 the
    // step reaches -0.25, which Loop wraps to 0.75 and PingPong reflects to 0.25.
    const struct {
        Style style;
        bool reversed;
        float from;
        float first, second;  // after one and two frames of 0.35
    } cases[] = {
        {Style::Loop, false, 0.9f, 0.25f, 0.6f},
        {Style::Loop, true, 0.1f, 0.75f, 0.4f},
        {Style::PingPong, false, 0.9f, 0.75f, 0.4f},
        {Style::PingPong, true, 0.1f, 0.25f, 0.6f},  // turns round at 0 as well
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.style)) + (c.reversed ? " reversed" : ""));
        ProbeTween* tween = MakeProbe();
        tween->style = c.style;
        // Chosen so that one frame moves the factor by 0.35: 1/60 divided by 0.35 is about 0.0476
        // seconds.
        tween->duration = (1.0f / 60.0f) / 0.35f;
        tween->SetFactor(c.from);
        // Play goes on from the factor set above; its argument only gives the direction.
        tween->Play(!c.reversed);
        engine->RunFrames(1);
        EXPECT_NEAR(tween->Factor(), c.first, 1e-4f);
        engine->RunFrames(1);
        EXPECT_NEAR(tween->Factor(), c.second, 1e-4f);
        // Neither style comes to an end, so the tween stays enabled after wrapping.
        EXPECT_TRUE(tween->enabled());
    }
}

TEST_F(TweenerTest, ZeroDurationFinishesInTheFirstFrame) {
    ProbeTween* tween = MakeProbe();
    // With no time to divide the frame by, the tween must still arrive at its end, and do so
    // within a single frame.
    tween->duration = 0.0f;
    tween->Play(true);
    engine->RunFrames(1);
    EXPECT_TRUE(tween->IsEndStateSet());
}

TEST_F(TweenerTest, ScaledTimeStopsWithTheTimeScaleUnscaledDoesNot) {
    Time::SetTimeScale(0.0f);
    ProbeTween* unscaled = MakeProbe();
    ProbeTween* scaled = MakeProbe();
    // A probe ignores the time scale by default, so only this one has to be switched over.
    scaled->ignoreTimeScale = false;
    unscaled->Play(true);
    scaled->Play(true);
    engine->RunFrames(30);
    EXPECT_NEAR(unscaled->Factor(), 0.5f, 0.02f);
    EXPECT_EQ(scaled->Factor(), 0.0f);
}

TEST_F(TweenerTest, FinishedCallbacksMayRestartOrDestroy) {
    ProbeTween* tween = MakeProbe();
    tween->duration = 0.1f;
    int calls = 0;
    // Kept in a local of the test because the callback below captures it by reference and runs
    // later, inside RunFrames.
    TweenCallback back = [&](ITweener*) { ++calls; };
    tween->SetEndState(0.0f, [&](ITweener*) {
        ++calls;
        tween->SetBeginState(0.0f, back);  // replaces the running callback
    });
    // Each way takes 0.1 seconds, or 6 frames, so 20 frames cover the run to the end, the restart
    // and the way back. One call from each callback makes 2.
    engine->RunFrames(20);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(tween->IsBeginStateSet());

    bool invoked = false;
    tween->invokeWhenFinished.toDo = [&] { invoked = true; };
    // The object is destroyed from within its own tween's callback. The tween pointer must not be
    // used after these frames, so only the local flag is checked.
    tween->SetEndState(0.0f, [&](ITweener*) { Object::DestroyImmediate(tween->gameObject()); });
    engine->RunFrames(20);
    EXPECT_TRUE(invoked);  // the invoke still goes out
}

// An empty component: it only serves as the object a method name is registered for.
class MethodHost : public Component {};

TEST_F(TweenerTest, InvokeDataCallsRegisteredMethodsByName) {
    auto* host = GameObject::Create("Host")->AddComponent<MethodHost>();
    int called = 0;
    Messages::Register(host, "OnShown", [&](const std::string&) { ++called; });
    InvokeData data;
    data.script = host;
    data.method = "OnShown";
    EXPECT_TRUE(data.Call());
    EXPECT_EQ(called, 1);
    // The argument is a delay of 0.5 seconds, or 30 frames. The call returns true at once, the
    // method has not run after 20 frames, and it has after 40.
    EXPECT_TRUE(data.Call(0.5f));
    engine->RunFrames(20);
    EXPECT_EQ(called, 1);
    engine->RunFrames(20);
    EXPECT_EQ(called, 2);

    data.method = "NoSuchMethod";
    // An unknown method name is not fatal; it leaves a warning that names the method.
    data.Call();
    EXPECT_TRUE(log->Contains(LogType::Warning, "NoSuchMethod"));

    InvokeData trigger;
    trigger.isTrigger = true;
    trigger.method = "OnShown";  // no script: nothing to call
    // The call fails for want of a script, yet the trigger's method name is cleared all the same,
    // so one attempt uses it up.
    EXPECT_FALSE(trigger.Call());
    EXPECT_TRUE(trigger.method.empty());
}

TEST_F(TweenerTest, ColorTweenWritesThroughTheChannelMask) {
    GameObject* go = GameObject::Create("Icon");
    auto* sprite = go->AddComponent<Sprite>();
    sprite->SetColor({0.2f, 0.3f, 0.4f, 1.0f});
    auto* tween = go->AddComponent<TweenColor>();
    // The mask runs red, green, blue, alpha, so only alpha may be written.
    tween->useChanelMask = {false, false, false, true};
    EXPECT_TRUE(tween->IsOnlyAlphaTween());
    // The colour channels differ from the sprite's 0.2, 0.3 and 0.4 on purpose: a write past the
    // mask would show up in red.
    tween->beginColor = {1, 1, 1, 0};
    tween->endColor = {1, 1, 1, 1};
    tween->SetBeginStateImmediately();
    EXPECT_EQ(sprite->color().r, 0.2f);
    EXPECT_EQ(sprite->color().a, 0.0f);
    EXPECT_FALSE(sprite->enabled());  // invisible: not drawn
    tween->SetEndStateImmediately();
    EXPECT_TRUE(sprite->enabled());
    EXPECT_EQ(sprite->color().a, 1.0f);

    GameObject* plain = GameObject::Create("Plain");
    // A renderer without a material leaves the tween nothing to write to, which it reports as a
    // missing reference and a warning.
    plain->AddComponent<MeshRenderer>()->SetSharedMaterial(nullptr);
    auto* broken = plain->AddComponent<TweenColor>();
    EXPECT_FALSE(broken->IsReferenceSetUp());
    EXPECT_TRUE(log->Contains(LogType::Warning, "Wrong material!"));
}

// The bare mesh-renderer fallback writes the renderer's own material copy:
// the shared one may be drawn by other renderers too.
TEST_F(TweenerTest, ColorTweenOnABareMeshRendererLeavesTheSharedMaterial) {
    auto shared = Material::Create();
    shared->SetColor("_Color", Color::white());
    GameObject* a = GameObject::Create("A");
    auto* rendererA = a->AddComponent<MeshRenderer>();
    rendererA->SetSharedMaterial(shared);
    GameObject::Create("B")->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    auto* tween = a->AddComponent<TweenColor>();
    ASSERT_TRUE(tween->IsReferenceSetUp());
    tween->beginColor = {1, 0, 0, 1};
    tween->endColor = {1, 0, 0, 0};
    tween->SetEndStateImmediately();
    EXPECT_EQ(rendererA->sharedMaterial()->GetColor("_Color").a, 0.0f);
    EXPECT_NE(rendererA->sharedMaterial(), shared);
    EXPECT_EQ(shared->GetColor("_Color"), Color::white());
    // The current colour is read from the renderer's own copy; the shared material's alpha is
    // still 1.
    EXPECT_EQ(tween->CurrentColor().a, 0.0f);
}

// Templates name the channel mask and the object a tween drives.
TEST_F(TweenerTest, TemplatesNameTheMaskAndTheTarget) {
    SpriteKit::SetRetina(false);  // sizes as authored
    Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/guikit/data");
    // Each case pairs a template with a check that is run on the child named "Target" once the
    // tween is set to its end state.
    const struct {
        const char* name;
        std::function<void(GameObject* target)> check;
    } cases[] = {
        {"Tweens/ColorMask",
         [](GameObject* t) {
             // Only alpha moves; the colour channels keep the quad's own.
             EXPECT_EQ(t->GetComponent<ColorQuad>()->TintColor(), Color(0.2f, 0.4f, 0.6f, 0.25f));
         }},
        {"Tweens/CellSize", [](GameObject* t) { EXPECT_EQ(t->GetComponent<GUILayoutCell>()->SizeValue(), 80.0f); }},
        {"Tweens/MaterialTransparency",
         [](GameObject* t) {
             EXPECT_EQ(t->GetComponent<MeshRenderer>()->sharedMaterial()->GetFloat("_Transparency"), 0.75f);
         }},
        {"Tweens/ParticleStartSize",
         [](GameObject* t) { EXPECT_EQ(t->GetComponent<ParticleSystem>()->main.startSize.constant(), 6.0f); }},
        {"Tweens/TextureOffset",
         [](GameObject* t) { EXPECT_EQ(t->GetComponent<ColorQuad>()->offset, Vector2(0.5f, 0.25f)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = Instantiate(c.name);
        ASSERT_NE(root, nullptr);
        // Asking for the base class finds whichever concrete tween the template carries, so the
        // loop needs no type for each case.
        auto* tween = root->GetComponent<Tweener>();
        ASSERT_NE(tween, nullptr);
        tween->SetEndStateImmediately();
        c.check(root->transform()->Find("Target")->gameObject());
    }
    // Checked once after the loop, so an error logged by any of the templates fails the test.
    EXPECT_TRUE(log->messages(LogType::Error).empty());
}

TEST_F(TweenerTest, StartersRunFromTheCurrentValue) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetLocalScale({2, 2, 2});
    // The tween starts from the present scale of 2. After 15 of its 30 frames it is halfway to 4,
    // at 3; one frame is worth about 0.07, which the tolerance of 0.1 covers.
    TweenScale* tween = TweenScale::SetScale(go, {4, 4, 4}, 0.5f);
    engine->RunFrames(15);
    EXPECT_NEAR(go->transform()->localScale().x, 3.0f, 0.1f);
    engine->RunFrames(20);
    EXPECT_EQ(go->transform()->localScale().x, 4.0f);
    EXPECT_TRUE(tween->IsEndStateSet());
}

TEST_F(TweenerTest, RetinaDoublesAuthoredPositions) {
    SpriteKit::SetRetina(true);
    GameObject* go = GameObject::Create("Moving");
    // Inactive while the end position is filled in, so that activation finds the authored value.
    go->SetActive(false);
    auto* tween = go->AddComponent<TweenPosition>();
    tween->endPosition = {10, 20, 3};
    go->SetActive(true);
    tween->SetEndStateImmediately();
    // Only x and y are doubled, 10 to 20 and 20 to 40; z stays at 3.
    EXPECT_EQ(go->transform()->localPosition(), Vector3(20, 40, 3));
}

TEST_F(TweenerTest, CellSizeTweenLaysTheLayouterOutAgain) {
    SpriteKit::SetRetina(false);
    GameObject* root = GameObject::Create("Root");
    // The tree is put together inactive, so parents, cell types and sizes are all set before the
    // layout components start.
    root->SetActive(false);
    auto* layouter = root->AddComponent<GUILayouter>();
    layouter->isRootLayouter = false;
    GameObject* a = GameObject::Create("A");
    a->transform()->SetParent(root->transform());
    a->AddComponent<GUILayoutCell>();
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(root->transform());
    auto* rest = b->AddComponent<GUILayoutCell>();
    // The flexible cell takes the width that A leaves over, which makes its rectangle a measure of
    // A's size.
    rest->type = GUILayoutCellType::Flexible;
    rest->SetFixedSizeValue(1);
    auto* tween = a->AddComponent<TweenGUICellSize>();
    tween->beginSize = 0;
    tween->endSize = 100;
    root->SetActive(true);
    layouter->SetOccupiedPixels({0, 0, 300, 10});
    // A takes nothing yet, so the whole 300 is left. At the end size of 100 it is 200, and since
    // SetOccupiedPixels is not called again, the tween itself has to bring about the new layout.
    EXPECT_EQ(rest->ReceivedRect().width, 300.0f);
    tween->SetEndStateImmediately();
    EXPECT_EQ(rest->ReceivedRect().width, 200.0f);
}

}  // namespace
