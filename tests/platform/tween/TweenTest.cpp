/*
 * Drives tweens frame by frame and checks the values they hand to their setters, when completion
 * callbacks run, and how tweens end: by finishing, by being killed, with their target object or
 * with the engine. A tween writes its start value when created and then one value per frame, so
 * the frame counts in each test decide exactly what has been sampled.
 */
#include <vector>

#include "platform/tween/Tween.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Frames of 1/4 s, so a 1 s tween is sampled at 0.25, 0.5, 0.75 and 1.
class TweenTest : public testsupport::EngineTest {
protected:
    // The base setup runs first because the step is set on the engine it provides.
    void SetUp() override {
        EngineTest::SetUp();
        engine->SetFixedStep(0.25);
    }
};

TEST_F(TweenTest, ValuesAtTheEasePointsAndExactEnd) {
    // Expected values are 100 times the eased fraction. At t = 0.25, InQuad gives 0.25^2 = 0.0625,
    // OutQuad gives 1 - 0.75^2 = 0.4375 and InOutCubic gives 4 * 0.25^3 = 0.0625.
    struct Case {
        Ease ease;
        float at25, at50, at75;
    } cases[] = {
        {Ease::Linear, 25, 50, 75},
        {Ease::InQuad, 6.25f, 25, 56.25f},
        {Ease::OutQuad, 43.75f, 75, 93.75f},
        {Ease::InOutQuad, 12.5f, 50, 87.5f},
        {Ease::InCubic, 1.5625f, 12.5f, 42.1875f},
        {Ease::OutCubic, 57.8125f, 87.5f, 98.4375f},
        {Ease::InOutCubic, 6.25f, 50, 93.75f},
        {Ease::InSine, 7.612047f, 29.289322f, 61.731657f},
        {Ease::OutSine, 38.268343f, 70.710678f, 92.387953f},
        {Ease::InOutSine, 14.644661f, 50, 85.355339f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.ease));
        std::vector<float> values;
        int completions = 0;
        // The callbacks capture locals of this loop pass by reference, so the tween has to end
        // before the pass does. It needs four frames; the fifth shows that neither callback runs
        // again.
        Tween::Float(0, 100, 1.0f, [&](float v) { values.push_back(v); }).SetEase(c.ease).OnComplete([&] {
            ++completions;
        });
        engine->RunFrames(5);
        ASSERT_EQ(values.size(), 5u);  // the start at once, then one per frame until the end
        EXPECT_EQ(values[0], 0.0f);
        EXPECT_NEAR(values[1], c.at25, 1e-3f);
        EXPECT_NEAR(values[2], c.at50, 1e-3f);
        EXPECT_NEAR(values[3], c.at75, 1e-3f);
        // Compared exactly, unlike the middle samples: the last value must be the end value
        // itself, without rounding error.
        EXPECT_EQ(values[4], 100.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndACurveMayReplaceIt) {
    float plain = -1, curved = -1;
    Tween::Float(0, 100, 1.0f, [&](float v) { plain = v; });
    // A curve that overshoots and comes back.
    Tween::Float(0, 100, 1.0f, [&](float v) { curved = v; }).SetEase([](float t) {
        return t < 1.0f ? 2.0f * t : 1.0f;
    });
    // Halfway, the default ease gives 1 - 0.5^2 = 0.75, and the curve gives 2 * 0.5 = 1. At 0.75
    // the curve returns 1.5, which is passed on as 150 without clamping to the end value.
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(plain, 75.0f);
    EXPECT_FLOAT_EQ(curved, 100.0f);
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(curved, 150.0f);
    engine->RunFrames(1);
    EXPECT_FLOAT_EQ(curved, 100.0f);
}

TEST_F(TweenTest, UnscaledTweenCompletesUnderTimeScaleZeroAndScaledOneWaits) {
    Time::SetTimeScale(0.0f);
    float unscaled = -1, scaled = -1;
    bool unscaledDone = false, scaledDone = false;
    Tween::Float(0, 1, 0.5f, [&](float v) { unscaled = v; }).SetUnscaledTime().OnComplete([&] { unscaledDone = true; });
    Tween::Float(0, 1, 0.5f, [&](float v) { scaled = v; }).OnComplete([&] { scaledDone = true; });
    engine->RunFrames(1);
    EXPECT_FALSE(unscaledDone);
    engine->RunFrames(1);
    EXPECT_TRUE(unscaledDone);
    EXPECT_EQ(unscaled, 1.0f);
    // The scaled tween has written its start value, replacing the -1, but gains no time while the
    // scale is zero. It stays active, which is why one tween is still counted.
    engine->RunFrames(10);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    float a = -1, b = -1;
    int doneA = 0, doneB = 0;
    Tweener ta = Tween::Float(0, 10, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear).OnComplete([&] { ++doneA; });
    Tweener tb = Tween::Float(0, 10, 1.0f, [&](float v) { b = v; }).SetEase(Ease::Linear).OnComplete([&] { ++doneB; });
    engine->RunFrames(1);
    // A plain kill leaves the value where the last frame put it, 2.5, and skips the completion
    // callback. Passing true jumps to the end value and runs the callback within the call.
    ta.Kill();
    tb.Kill(true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(ta.IsComplete());
    EXPECT_TRUE(tb.IsComplete());
    EXPECT_EQ(a, 2.5f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    tb.Kill(true);  // already ended: nothing more
    // Enough frames for the first tween to have finished had it still been running.
    engine->RunFrames(4);
    EXPECT_EQ(a, 2.5f);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TransformTweensMoveScaleAndDieWithTheirObject) {
    GameObject* go = GameObject::Create("Splash");
    // Both start from the transform's current values, so halfway the position is 5 and the scale
    // is 1 + (3 - 1) / 2 = 2.
    Tween::Move(go->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::Scale(go->transform(), {3, 3, 3}, 1.0f).SetEase(Ease::Linear);
    engine->RunFrames(2);
    EXPECT_EQ(go->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));

    bool completed = false;
    Tweener t = Tween::Move(go->transform(), {0, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    Object::Destroy(go);
    // Six frames are 1.5 s, longer than the new tween lasts. The callback staying silent shows
    // that destroying the object ended the tween rather than letting it finish.
    engine->RunFrames(6);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetAndFadeOnlyTouchesAlpha) {
    GameObject* image = GameObject::Create("Image");
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
    bool faded = false;
    // The getter and setter say nothing about which object they belong to, so SetTarget supplies
    // the key that the kill by object looks for.
    Tween::Fade([&] { return color; }, [&](Color c) { color = c; }, 0.0f, 1.0f).SetTarget(image).OnComplete([&] {
        faded = true;
    });
    engine->RunFrames(1);
    // Returns how many tweens it ended. Completing sets alpha to 0 and leaves red, green and blue
    // alone; a second call finds nothing.
    EXPECT_EQ(Tween::Kill(image, true), 1);
    EXPECT_TRUE(faded);
    EXPECT_EQ(color, Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(Tween::Kill(image), 0);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    std::vector<float> values;
    Tween::Float(0, 1, 0.25f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
        Tween::Float(1, 0, 0.25f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    });
    // Expected order: 0 at creation, 1 at the end of the first tween, 1 again as the second is
    // created inside the callback, then 0. The third frame shows that nothing follows.
    engine->RunFrames(3);
    EXPECT_EQ(values, (std::vector<float>{0, 1, 1, 0}));
}

TEST_F(TweenTest, TweensEndWithTheEngine) {
    float v = -1;
    Tweener t = Tween::Float(0, 1, 1.0f, [&](float x) { v = x; });
    // The handle outlives the engine and may still be asked for its state.
    engine.reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);

    engine = std::make_unique<Engine>();
    // The step was set on the previous engine, so the new one needs it again for one frame to
    // cover 0.25 s.
    engine->SetFixedStep(0.25);
    Tween::Float(0, 1, 0.25f, [&](float x) { v = x; });
    engine->RunFrames(1);
    EXPECT_EQ(v, 1.0f);
}

}  // namespace
