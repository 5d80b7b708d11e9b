/*
 * Holds the base that the tweens build on: a real-time clock, the ease and repeat enums, and
 * Tweener with its run state. A typical use gets a component from InitGO, sets the subclass's
 * range and calls StartTween, after which the engine's updates advance the factor. Sample shapes
 * that factor and calls TweenUpdateRuntime, the hook a subclass must supply. Settings that Fields
 * visits can be authored; callbacks, timed callbacks and the duration scale are set in code.
 */
#pragma once
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "guikit/tweens/ITweener.h"
#include "guikit/tweens/InvokeData.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"

namespace Modules::Legacy::Tweens {

// Keeps its own clock of real time, so a tween can run while the game's
// time scale is 0.
class IgnoreTimeScale : public engine::Component {
public:
    void OnEnable() override;
    // As of the last UpdateRealDeltaTime call; it does not read the clock itself.
    float RealTime() const { return realTime; }
    // Real seconds since the previous call, in whole steps of 0.00001 s
    // (the rest carried over), at most 1; 0 on the first call.
    float UpdateRealDeltaTime();

protected:
    float realTime = 0.0f;
    float lastRealTime = 0.0f;
    float timeDelta = 0.0f;
    // The remainder below one step, carried into the next call.
    float actual = 0.0f;
    bool timeStarted = false;
};

// A new value needs a name in the table below and a case in Sample; without the case it would
// behave as Linear.
enum class Method : int { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
// The unnamed parameter just selects the overload by type.
inline std::span<const engine::EnumEntry<Method>> EnumNames(Method) {
    // Static, so the returned span still points at live storage after the call.
    static constexpr engine::EnumEntry<Method> names[] = {{Method::Linear, "Linear"},
                                                          {Method::EaseIn, "EaseIn"},
                                                          {Method::EaseOut, "EaseOut"},
                                                          {Method::EaseInOut, "EaseInOut"}};
    return names;
}

// Once stops at either end, Loop jumps to the other end and PingPong turns round.
enum class Style : int { Once = 0, Loop = 1, PingPong = 2 };
inline std::span<const engine::EnumEntry<Style>> EnumNames(Style) {
    static constexpr engine::EnumEntry<Style> names[] = {
        {Style::Once, "Once"}, {Style::Loop, "Loop"}, {Style::PingPong, "PingPong"}};
    return names;
}

struct TimedCallback {
    TweenCallback callback;
    // A threshold on the factor, not a time in seconds.
    float time = 0.0f;
};

// Moves a factor from 0 to 1 (or back) over its duration after a delay,
// shapes it by an ease and an optional curve and hands it to the subclass.
// Runs only while enabled; disables itself when made.
class Tweener : public IgnoreTimeScale, public ITweener, public ITweenerMini {
public:
    // The tolerance at either end: a stopped tween at 0.0005 counts as being at its begin.
    static constexpr float TWEEN_FACTOR_EPSILON = 0.001f;
    static constexpr const char* OldVersionDefaultKey = "oldVersionDefaultKey";

    Method method = Method::Linear;
    Style style = Style::Once;
    engine::AnimationCurve animationCurve{{engine::Keyframe(0, 0, 0, 1), engine::Keyframe(1, 1, 1, 0)}};
    bool useCurve = false;
    // On by default, so a tween keeps running while the game's time scale is 0.
    bool ignoreTimeScale = true;
    float duration = 1.0f;
    // Multiplies duration, so 2 halves the speed. It is not passed to Fields.
    float scaleDuration = 1.0f;
    // Has no effect on Linear.
    bool steeperCurves = true;
    InvokeData invokeWhenFinished;
    bool shouldSetBeginStateAtStart = false;
    bool notUsedForScreenAnimatingCondition = false;
    WaitAction WaitAndDoCallback;

    template <class V>
    void Fields(V& v) {
        // The strings are the names a visitor sees; renaming a member does not change them.
        v("method", method);
        v("style", style);
        v("animationCurve", animationCurve);
        v("useCurve", useCurve);
        v("ignoreTimeScale", ignoreTimeScale);
        v("duration", duration);
        v("steeperCurves", steeperCurves);
        v("invokeWhenFinished", invokeWhenFinished);
        v("shouldSetBeginStateAtStart", shouldSetBeginStateAtStart);
        v("notUsedForScreenAnimatingCondition", notUsedForScreenAnimatingCondition);
        v("delay", delay);
    }

    void Awake() override;
    void Update() override;

    std::string TargetName() const override { return gameObject()->name(); }
    // Also true while a delay is being waited out.
    bool IsRun() const override { return enabled(); }
    // The factor starts at 0, so a stopped tween that has never run also reports its begin state.
    bool IsBeginStateSet() const override { return !enabled() && factor < TWEEN_FACTOR_EPSILON; }
    bool IsEndStateSet() const override { return !enabled() && factor > 1.0f - TWEEN_FACTOR_EPSILON; }

    void SetBeginState() { SetBeginState(0.0f); }
    // Passing no callback clears the finish callbacks set earlier.
    void SetBeginState(float startDelay) { SetBeginState(startDelay, nullptr); }
    void SetBeginState(float startDelay, const TweenCallback& callback) override;
    void SetEndState(float startDelay, const TweenCallback& callback) override;
    void SetBeginStateImmediately() override;
    void SetEndStateImmediately() override;
    void SetBeginStateDefault() { SetBeginState(); }
    void SetEndStateDefault() { SetEndState(0.0f, nullptr); }

    void Play(bool forward);
    // Turns a run round from where it is; the factor does not jump.
    void Reverse() { isReversed = !isReversed; }
    bool IsReversed() const { return isReversed; }
    void SetIsReversed(bool value) { isReversed = value; }
    void ResetTween() { ResetTween(false); }
    void ResetTween(bool isFinished);
    void SetDelay(float value) {
        // Makes the next update count the delay afresh, so a running tween pauses for that long
        // and then goes on.
        delay = value;
        started = false;
    }
    float Delay() const { return delay; }
    float Factor() const { return factor; }
    // The signed change of the factor per second.
    float AmountPerDelta();
    void ResetScaleDuration() { scaleDuration = 1.0f; }
    void SwitchOnCurve() { useCurve = true; }
    void SwitchOffCurve() { useCurve = false; }
    engine::Transform* CachedTransform() { return transform(); }

    void AddOnFinishedDelegate(const TweenCallback& callback) override;
    void RemoveOnFinishedDelegate(const TweenCallback& callback) override;
    void SetOnFinishedDelegate(const TweenCallback& callback) override;

    void AddTimedCallback(const std::string& key, float time, const TweenCallback& callback);
    void RemoveTimedCallback(const std::string& key);
    void ClearAllTimedCallbacks() { timedCallbacks.clear(); }
    void SetTimedCallback(float time, const TweenCallback& callback);

    void RunWaitTimer(float waitTime, WaitAction todo);
    void ResetWaitTimer();

    // The object's T, added when missing, at its begin.
    template <class T>
    static T* InitGO(engine::GameObject* object) {
        // A component already present is reused with its settings and callbacks. The factor is
        // reset without sampling, so nothing moves on screen yet.
        T* tween = object->GetComponent<T>();
        if (!tween) tween = object->AddComponent<T>();
        tween->factor = 0.0f;
        return tween;
    }
    template <class T>
    static T* InitGO(engine::GameObject* object, float tweenDuration) {
        T* tween = InitGO<T>(object);
        tween->duration = tweenDuration;
        return tween;
    }

    // Shows a value without storing it: the tween's own factor is unchanged.
    void Sample(float value, bool isFinished);

protected:
    // isFinished is true for the last sample of a Once run and for the immediate setters. The
    // parameter hides the member of the same name, which holds the progress before easing.
    virtual void TweenUpdateRuntime(float factor, bool isFinished) = 0;

    float factor = 0.0f;
    // Its sign is the ping-pong direction; isReversed is applied on top in AmountPerDelta, so read
    // the step through that.
    float amountPerDelta = 1.0f;
    float delay = 0.0f;
    bool isReversed = false;

private:
    engine::Routine WaitAndDo(float waitTime);
    void Finish();

    // Negative so that the first call sees a changed duration and computes the step.
    float cachedDuration = -1.0f;
    float cachedScaleDuration = -1.0f;
    std::vector<TweenCallback> onFinished;
    std::vector<std::pair<std::string, TimedCallback>> timedCallbacks;
    // False makes the next update set startTime from the delay.
    bool started = false;
    float startTime = 0.0f;
    engine::Coroutine waitRoutine;
};

// Sets a tween's duration and plays it forward; the typed Begin functions
// of each tween end with it.
template <class T>
T* StartTween(T* tween, float duration) {
    // Leaves the factor and the delay alone; InitGO is what puts the factor back to 0.
    tween->duration = duration;
    tween->SetIsReversed(false);
    tween->SetEnabled(true);
    return tween;
}

}  // namespace Modules::Legacy::Tweens
