/*
 * Steps a factor between 0 and 1, shapes it and passes it to the subclass. Update advances the
 * factor, fires timed callbacks, wraps it by style and then samples it or finishes the run; the
 * enabled flag is what says that a run is on. The state setters either start such a run or, on an
 * inactive object, jump straight to the result. Callbacks may change or destroy the tween, so
 * lists are copied and a Ref to itself is tested after they run.
 */
#include "guikit/tweens/Tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Application.h"
#include "platform/core/Time.h"

namespace Modules::Legacy::Tweens {

// [SECTION] Real time

void IgnoreTimeScale::OnEnable() {
    // Restarts the clock, so time spent disabled is not counted in the next delta.
    timeStarted = true;
    timeDelta = 0.0f;
    lastRealTime = engine::Time::realtimeSinceStartup();
}

float IgnoreTimeScale::UpdateRealDeltaTime() {
    constexpr double step = 0.00001;
    realTime = engine::Time::realtimeSinceStartup();
    // Reached when the clock is read before the component was first enabled.
    if (!timeStarted) {
        timeStarted = true;
        lastRealTime = realTime;
        timeDelta = 0.0f;
        return 0.0f;
    }
    // A clock that steps back counts as no time. Of a total of 0.016667 s, 0.01666 is returned and
    // about 0.000007 is kept in actual for the next call, so rounding down loses nothing over
    // time.
    const double total = std::max(0.0, static_cast<double>(realTime) - lastRealTime) + actual;
    const double whole = std::floor(total / step) * step;
    actual = static_cast<float>(total - whole);
    lastRealTime = realTime;
    // What exceeds one second is dropped, not carried: after a gap of 3 s the result is 1.
    timeDelta = static_cast<float>(std::min(whole, 1.0));
    return timeDelta;
}

// [SECTION] Life cycle and step

void Tweener::Awake() {
    // Sampling needs no enabled component, so the begin state shows although the tween is then
    // switched off to wait for a start.
    if (shouldSetBeginStateAtStart) SetBeginStateImmediately();
    SetEnabled(false);
}

float Tweener::AmountPerDelta() {
    // Recomputed just when a length changed, because the stored sign also carries the ping-pong
    // direction and a new value is positive again. Duration 2 with scale 0.5 gives 1 per second; a
    // length of 0 gives 10000, which crosses the whole range in a normal frame.
    if (duration != cachedDuration || scaleDuration != cachedScaleDuration) {
        cachedDuration = duration;
        cachedScaleDuration = scaleDuration;
        const float length = duration * scaleDuration;
        amountPerDelta = length > 0.0f ? 1.0f / length : 10000.0f;
    }
    return isReversed ? -amountPerDelta : amountPerDelta;
}

void Tweener::Update() {
    const float delta = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    const float now = ignoreTimeScale ? engine::Time::unscaledTime() : engine::Time::time();
    // The delay counts from the first update after a start, not from the call that set it: with a
    // delay of 0.5 at time 10, stepping begins at 10.5.
    if (!started) {
        started = true;
        startTime = now + delay;
    }
    if (now < startTime) return;

    const float old = factor;
    factor += delta * AmountPerDelta();

    // Only forward passes over a threshold fire; copied, as a callback may
    // change the list.
    if (!timedCallbacks.empty()) {
        // The factor is not wrapped yet, so on a loop a step from 0.9 to 1.05 still fires a
        // threshold of 0.95.
        const auto callbacks = timedCallbacks;
        const engine::Ref<Tweener> self(this);
        for (const auto& [key, timed] : callbacks) {
            if (timed.callback && old < timed.time && factor > timed.time) timed.callback(this);
            // The callback may have destroyed this tween; no member may be touched after that.
            if (!self) return;
        }
    }

    // The stored step turns round at each end; turning the reversal-signed
    // step instead would leave a reversed ping-pong stuck at 0.
    if (style == Style::PingPong) {
        if (factor > 1.0f) {
            // Reflects the overshoot back into the range: 1.2 becomes 0.8, and below, -0.2 becomes
            // 0.2.
            factor = std::floor(factor) - factor + 1.0f;
            amountPerDelta = -amountPerDelta;
        } else if (factor < 0.0f) {
            factor = -factor - std::floor(-factor);
            amountPerDelta = -amountPerDelta;
        }
    } else if (style == Style::Loop) {
        // Keeps the overshoot so that the loop's pace stays even: 1.2 becomes 0.2 and -0.3 becomes
        // 0.7.
        if (factor > 1.0f || factor < 0.0f) factor -= std::floor(factor);
    }

    // The factor must pass the end: landing on exactly 1 is sampled normally and the next step
    // finishes.
    if (style == Style::Once && (factor > 1.0f || factor < 0.0f)) {
        Finish();
    } else {
        Sample(factor, false);
    }
}

void Tweener::Finish() {
    // Removes the overshoot, 1.03 to 1, so the last sample is exact and the end-state test holds.
    factor = std::clamp(factor, 0.0f, 1.0f);
    Sample(factor, true);
    // Disabled before the callbacks run; done after them, it would stop a new run that a callback
    // had started.
    SetEnabled(false);
    // Callbacks may replace the callback list, start another run or destroy
    // the object.
    const engine::Ref<Tweener> self(this);
    const std::vector<TweenCallback> callbacks = onFinished;
    // Kept in case the tween is destroyed by a callback. If it survives, the member is used, so
    // changes made by the callbacks count.
    InvokeData invokes = invokeWhenFinished;
    for (const TweenCallback& callback : callbacks) callback(this);
    if (self) {
        invokeWhenFinished.Call();
    } else {
        invokes.Call();
    }
}

void Tweener::Sample(float value, bool isFinished) {
    float v = std::clamp(value, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (method) {
        case Method::Linear:
            break;
        case Method::EaseIn:
            // At v = 0.5 this gives 0.293, and squaring makes it 0.086, a slower start.
            v = 1.0f - std::sin((1.0f - v) * pi / 2.0f);
            if (steeperCurves) v = v * v;
            break;
        case Method::EaseOut:
            // The mirror image of the ease in: 0.5 gives 0.707, or 0.914 when steeper.
            v = std::sin(v * pi / 2.0f);
            if (steeperCurves) v = 1.0f - (1.0f - v) * (1.0f - v);
            break;
        case Method::EaseInOut:
            v = v - std::sin(v * 2.0f * pi) / (2.0f * pi);
            if (steeperCurves) {
                // Measures the distance from the middle, keeps its sign and squares the rest, so
                // both halves bend alike. An input of 0.25 is 0.091 after the sine and about 0.017
                // here.
                const float c = 2.0f * v - 1.0f;
                const float s = c < 0.0f ? -1.0f : 1.0f;
                const float u = 1.0f - c * s;
                v = s * (1.0f - u * u) * 0.5f + 0.5f;
            }
            break;
    }
    // The curve takes the eased value, not the raw one, and its result is not clamped. One without
    // keys is skipped.
    if (useCurve && !animationCurve.keys().empty()) v = animationCurve.Evaluate(v);
    // The editor preview path has no code: the game always plays.
    TweenUpdateRuntime(v, isFinished);
}

// [SECTION] States

void Tweener::SetEndState(float startDelay, const TweenCallback& callback) {
    // An active object runs from its present factor, not from 0, and the callback replaces all
    // earlier finish callbacks; null clears them. An inactive one gets no updates, so it jumps to
    // the end, ignores the delay and calls back at once without storing the callback.
    if (gameObject()->activeInHierarchy()) {
        delay = startDelay;
        started = false;
        SetOnFinishedDelegate(callback);
        isReversed = false;
        SetEnabled(true);
        return;
    }
    SetEndStateImmediately();
    if (callback) {
        const TweenCallback copy = callback;
        copy(this);
    }
}

void Tweener::SetBeginState(float startDelay, const TweenCallback& callback) {
    if (gameObject()->activeInHierarchy()) {
        delay = startDelay;
        started = false;
        SetOnFinishedDelegate(callback);
        // Runs the factor down towards 0; from 0 itself, the first step already finishes.
        isReversed = true;
        SetEnabled(true);
        return;
    }
    SetBeginStateImmediately();
    if (callback) {
        const TweenCallback copy = callback;
        copy(this);
    }
}

void Tweener::SetBeginStateImmediately() {
    // The enabled flag is left alone, so a run in progress carries on from here.
    factor = 0.0f;
    Sample(0.0f, true);
}

void Tweener::SetEndStateImmediately() {
    factor = 1.0f;
    Sample(1.0f, true);
}

void Tweener::Play(bool forward) {
    // The factor stays as it is: playing forward from 1 finishes on the first step, so call
    // ResetTween first to replay.
    isReversed = !forward;
    SetEnabled(true);
}

void Tweener::ResetTween(bool isFinished) {
    // Goes to the end where the current direction starts, which is 1 for a reversed tween.
    factor = isReversed ? 1.0f : 0.0f;
    Sample(factor, isFinished);
}

// [SECTION] Callbacks

void Tweener::AddOnFinishedDelegate(const TweenCallback& callback) {
    // Duplicates are kept, and one added twice is called twice.
    if (callback) onFinished.push_back(callback);
}

void Tweener::RemoveOnFinishedDelegate(const TweenCallback& callback) {
    if (!callback) return;
    // A combined delegate loses its last matching entry.
    for (auto it = onFinished.rbegin(); it != onFinished.rend(); ++it) {
        if (*it == callback) {
            // A reverse iterator's base lies one past its element, so it is advanced once to erase
            // the match itself.
            onFinished.erase(std::next(it).base());
            return;
        }
    }
}

void Tweener::SetOnFinishedDelegate(const TweenCallback& callback) {
    onFinished.clear();
    if (callback) onFinished.push_back(callback);
}

void Tweener::AddTimedCallback(const std::string& key, float time, const TweenCallback& callback) {
    // The time is compared with the factor, so 0.5 means halfway, not half a second. The first
    // entry under a key wins; remove it before adding another.
    if (key.empty() || !callback) return;
    for (const auto& entry : timedCallbacks) {
        if (entry.first == key) return;
    }
    timedCallbacks.emplace_back(key, TimedCallback{callback, time});
}

void Tweener::RemoveTimedCallback(const std::string& key) {
    for (auto it = timedCallbacks.begin(); it != timedCallbacks.end(); ++it) {
        if (it->first == key) {
            timedCallbacks.erase(it);
            return;
        }
    }
}

void Tweener::SetTimedCallback(float time, const TweenCallback& callback) {
    if (callback) {
        // To swap the callback, pass null first, as an entry already under this key is kept.
        AddTimedCallback(OldVersionDefaultKey, time, callback);
    } else {
        RemoveTimedCallback(OldVersionDefaultKey);
    }
}

// [SECTION] Wait timer

void Tweener::RunWaitTimer(float waitTime, WaitAction todo) {
    // Stored before the coroutine starts, which reads it when the wait ends. A wait already
    // running is stopped only by ResetWaitTimer.
    WaitAndDoCallback = std::move(todo);
    waitRoutine = StartCoroutine(WaitAndDo(waitTime));
}

void Tweener::ResetWaitTimer() {
    WaitAndDoCallback = nullptr;
    if (waitRoutine) StopCoroutine(waitRoutine);
    waitRoutine = {};
}

engine::Routine Tweener::WaitAndDo(float waitTime) {
    // Waits on scaled time whatever ignoreTimeScale says, so it stands still while the time scale
    // is 0.
    const float begin = engine::Time::time();
    while (engine::Time::time() - begin < waitTime) co_await engine::NextFrame();
    if (WaitAndDoCallback) {
        // Copied because the action may reset or replace the stored one while it runs.
        const WaitAction action = WaitAndDoCallback;
        action();
    }
}

}  // namespace Modules::Legacy::Tweens
