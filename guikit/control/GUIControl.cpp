/*
 * Plays a control's show and hide through its tweens and child controls and reports when they have
 * come to rest. Show and Hide start the items, then the Animate routine polls IsShown and
 * IsHidden, calls the caller back and, after a hide, switches off the listed objects. Callbacks
 * and child calls may change the lists or destroy the control, so the code works on copies and
 * checks a reference to itself.
 */
#include "guikit/control/GUIControl.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GUIControl);

namespace {

// The end of an animation may be noticed about this much late.
constexpr float kPollSeconds = 0.1f;

float Spread(float variance) { return engine::Random::Range(-0.5f * variance, 0.5f * variance); }
// With showDelay 1, variance 0.4 and a passed delay of 0.5 the result lies between 1.3 and 1.7.
float ShowDelayOf(const GUIControl::ShowableObject& item, float delay) {
    return item.showDelay + Spread(item.showDelayVariance) + delay;
}
float HideDelayOf(const GUIControl::ShowableObject& item, float delay) {
    return item.hideDelay + Spread(item.hideDelayVariance) + delay;
}

// A flagged item still animates but does not hold up IsShown, IsHidden or the callback.
bool Counts(const GUIControl::TweenData& item) { return item.tween && !item.tween->notUsedForScreenAnimatingCondition; }
bool Counts(const GUIControl::ControlData& item) {
    return item.control && !item.control->notUsedForScreenAnimatingCondition;
}

}  // namespace

// [SECTION] Show and hide

void GUIControl::Show(const Callback& onFinished, bool immediately, float delay, bool callInvokes) {
    // Activated first, so that activeInHierarchy below is false only because of an inactive
    // parent.
    gameObject()->SetActive(true);
    SetDeactivateOnHideObjects(true);
    // An inactive hierarchy shows at once. The call is virtual, so an override that forwards here
    // is entered a second time, now with immediately set.
    if (!gameObject()->activeInHierarchy() && !immediately) {
        Show(onFinished, true, delay, callInvokes);
        return;
    }
    ShowTweenData(immediately, delay);
    // By index over the live list: a child's show may change it, and a copy
    // of the list would allocate on every show.
    for (std::size_t i = 0; i < controlsData.size(); ++i) {
        const ControlData item = controlsData[i];
        // The child adds its own items' delays to the delay passed here. It gets no callback, as
        // the parent learns of its end by polling.
        if (item.control) item.control->Show(nullptr, immediately, ShowDelayOf(item, delay), callInvokes);
    }
    if (gameObject()->activeInHierarchy()) {
        StartAnimation({onFinished, callInvokes});
    } else if (onFinished) {
        // Under an inactive parent the show was immediate and is complete;
        // without the call a caller waiting on it (an input lock) would wait
        // for ever.
        const Callback callback = onFinished;
        // Called through a copy, because the callback may destroy the object holding the original.
        callback(this);
    }
}

void GUIControl::ShowTweenData(bool immediately, float delay) {
    for (std::size_t i = 0; i < tweensData.size(); ++i) {
        const TweenData item = tweensData[i];
        Modules::Legacy::Tweens::Tweener* tween = item.tween.get();
        if (!tween) continue;
        if (immediately) {
            tween->SetEndStateImmediately();
            // IsShown takes an enabled tween for a moving one, so it must be disabled here.
            tween->SetEnabled(false);
        } else {
            tween->scaleDuration = item.showDurationScale;
            // A show starts from the begin state even when it interrupts a hide halfway; a hide
            // makes no such jump to the end state.
            tween->SetBeginStateImmediately();
            tween->SetEndState(ShowDelayOf(item, delay), nullptr);
        }
    }
}

void GUIControl::Hide(const Callback& onFinished, bool immediately, float delay, bool callInvokes) {
    if (!gameObject()->activeInHierarchy() && !immediately) {
        Hide(onFinished, true, delay, callInvokes);
        return;
    }
    const engine::Ref<GUIControl> self(this);
    HideControls(immediately, delay, callInvokes);
    if (!self) return;
    if (immediately) {
        // An immediate hide ends here without the routine: the callback runs before Hide returns,
        // and the control's own object stays active whatever its scale.
        SetDeactivateOnHideObjects(false);
        if (onFinished) {
            const Callback callback = onFinished;
            callback(this);
        }
        return;
    }
    if (gameObject()->activeInHierarchy()) StartAnimation({onFinished, callInvokes});
}

void GUIControl::HideControls(bool immediately, float delay, bool callInvokes) {
    HideTweenData(immediately, delay);
    for (std::size_t i = 0; i < controlsData.size(); ++i) {
        const ControlData item = controlsData[i];
        if (!item.control) {
            CustomDebug::LogError(gameObject()->name() + ": Child control on GUIControl component not set!", this);
            continue;
        }
        item.control->Hide(nullptr, immediately, HideDelayOf(item, delay), callInvokes);
    }
}

void GUIControl::HideTweenData(bool immediately, float delay) {
    for (std::size_t i = 0; i < tweensData.size(); ++i) {
        const TweenData item = tweensData[i];
        Modules::Legacy::Tweens::Tweener* tween = item.tween.get();
        if (!tween) {
            CustomDebug::LogError(gameObject()->name() + ": Tween on GUIControl component not set!", this);
            continue;
        }
        if (immediately) {
            tween->SetBeginStateImmediately();
            tween->SetEnabled(false);
        } else {
            tween->scaleDuration = item.hideDurationScale;
            tween->SetBeginState(HideDelayOf(item, delay));
        }
    }
}

// [SECTION] Completion

void GUIControl::StartAnimation(const ActionWithInvokes& action) { StartCoroutine(Animate(action)); }

// The action is taken by value because the routine outlives the call that started it. A new
// routine does not stop an earlier one; each waits for rest and then calls its own callback.
engine::Routine GUIControl::Animate(ActionWithInvokes action) {
    const engine::Ref<GUIControl> self(this);
    while (self && self->IsAnimating()) {
        // A scaled wait would stall while the time scale is 0.
        if (self->isAnimatingIgnoreTimeScale) {
            co_await engine::WaitForSecondsRealtime(kPollSeconds);
        } else {
            co_await engine::WaitForSeconds(kPollSeconds);
        }
    }
    if (!self) co_return;
    if (action.onFinished) action.onFinished(this);
    // The callback may have destroyed the control or started another show.
    if (!self || !self->IsHidden()) co_return;
    SetDeactivateOnHideObjects(false);
    const engine::Vector3 scale = transform()->localScale();
    // Only a control shrunk to almost nothing is switched off; one that slid away at scale 1 stays
    // active.
    if (scale.x < 0.01f || scale.y < 0.01f) gameObject()->SetActive(false);
}

engine::Routine GUIControl::WaitForRealTimeSeconds(float time) {
    const float end = engine::Time::realtimeSinceStartup() + time;
    while (engine::Time::realtimeSinceStartup() < end) co_await engine::NextFrame();
}

void GUIControl::SetDeactivateOnHideObjects(bool active) {
    for (const auto& object : deactivateOnHideObjects) {
        if (object) object->SetActive(active);
    }
}

// [SECTION] State

bool GUIControl::IsShown() const {
    // With no counted items nothing speaks against either state, so such a control is both shown
    // and hidden, and not animating.
    for (const TweenData& item : tweensData) {
        if (Counts(item) && (!item.tween->IsEndStateSet() || item.tween->enabled())) return false;
    }
    for (const ControlData& item : controlsData) {
        if (Counts(item) && !item.control->IsShown()) return false;
    }
    return true;
}

bool GUIControl::IsHidden() const {
    for (const TweenData& item : tweensData) {
        if (Counts(item) && (!item.tween->IsBeginStateSet() || item.tween->enabled())) return false;
    }
    for (const ControlData& item : controlsData) {
        if (Counts(item) && !item.control->IsHidden()) return false;
    }
    return true;
}

// Works down through the child controls and changes only which objects are active; tween states
// and deactivateOnHideObjects stay as they are.
void GUIControl::ActivateControl() {
    gameObject()->SetActive(true);
    for (const TweenData& item : tweensData) {
        if (item.tween) item.tween->gameObject()->SetActive(true);
    }
    for (const ControlData& item : controlsData) {
        if (item.control) item.control->ActivateControl();
    }
}

void GUIControl::DeactivateControl() {
    gameObject()->SetActive(false);
    for (const TweenData& item : tweensData) {
        if (item.tween) item.tween->gameObject()->SetActive(false);
    }
    for (const ControlData& item : controlsData) {
        if (item.control) item.control->DeactivateControl();
    }
}

// Items run side by side, so the longest decides. A tween with delay 0.2, duration 0.5 and scale 2
// gives 1.2; a child with delay 0.3 whose own result is 1.2 gives 1.5. The random spread is left
// out, so a real show can last longer or shorter.
float GUIControl::ShowDuration() const {
    float longest = 0.0f;
    for (const TweenData& item : tweensData) {
        if (item.tween) longest = std::max(longest, item.showDelay + item.tween->duration * item.showDurationScale);
    }
    for (const ControlData& item : controlsData) {
        if (item.control) longest = std::max(longest, item.showDelay + item.control->ShowDuration());
    }
    return longest;
}

float GUIControl::HideDuration() const {
    float longest = 0.0f;
    for (const TweenData& item : tweensData) {
        if (item.tween) longest = std::max(longest, item.hideDelay + item.tween->duration * item.hideDurationScale);
    }
    for (const ControlData& item : controlsData) {
        if (item.control) longest = std::max(longest, item.hideDelay + item.control->HideDuration());
    }
    return longest;
}
