/*
 * Declares a GUI element whose show and hide are described by data: a list of tweens and a list of
 * child controls, each entry with its own delays. The short forms of Show and Hide fill in default
 * arguments and pass on to the four-argument ones, which do the work. Whether the control is shown
 * or hidden is not stored but worked out from its tweens and children on each question.
 */
#pragma once
#include <vector>

#include "guikit/tweens/Tweener.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

// The base of every animated GUI element. Showing drives its tweens to their
// end state and shows its child controls, hiding the reverse, each item
// after its own delay with a random spread; a polling routine calls the
// caller back once nothing of the control moves any more.
class GUIControl : public engine::Component {
public:
    using Callback = engine::Action<GUIControl*>;

    struct ShowableObject {
        float showDelay = 0.0f;
        // The full width of the random spread: 0.4 shifts the delay by up to 0.2 either way.
        float showDelayVariance = 0.0f;
        float hideDelay = 0.0f;
        float hideDelayVariance = 0.0f;

        template <class V>
        void Fields(V& v) {
            v("showDelay", showDelay);
            v("showDelayVariance", showDelayVariance);
            v("hideDelay", hideDelay);
            v("hideDelayVariance", hideDelayVariance);
        }
    };

    struct TweenData : ShowableObject {
        engine::Ref<Modules::Legacy::Tweens::Tweener> tween;
        // Multiplies the tween's duration for a show, so 2 makes it twice as long.
        float showDurationScale = 1.0f;
        float hideDurationScale = 1.0f;

        template <class V>
        void Fields(V& v) {
            // The base fields must be visited by an explicit call, since this Fields hides the
            // inherited one.
            ShowableObject::Fields(v);
            v("tween", tween);
            v("showDurationScale", showDurationScale);
            v("hideDurationScale", hideDurationScale);
        }
    };

    struct ControlData : ShowableObject {
        // May be unset: a show skips the entry, a hide also logs an error.
        engine::Ref<GUIControl> control;

        template <class V>
        void Fields(V& v) {
            ShowableObject::Fields(v);
            v("control", control);
        }
    };

    struct ActionWithInvokes {
        Callback onFinished;
        bool callInvokes = false;
    };

    std::vector<TweenData> tweensData;
    std::vector<ControlData> controlsData;
    // Read by the control that lists this one; this control's own polling ignores it.
    bool notUsedForScreenAnimatingCondition = false;
    // Here it governs only the waits between polls; it is not passed on to the tweens.
    bool isAnimatingIgnoreTimeScale = false;
    std::vector<engine::Ref<engine::GameObject>> deactivateOnHideObjects;

    template <class V>
    void Fields(V& v) {
        v("tweensData", tweensData);
        v("controlsData", controlsData);
        v("notUsedForScreenAnimatingCondition", notUsedForScreenAnimatingCondition);
        v("isAnimatingIgnoreTimeScale", isAnimatingIgnoreTimeScale);
        v("deactivateOnHideObjects", deactivateOnHideObjects);
    }

    virtual void Show() { Show(nullptr); }
    virtual void ShowImmediately() { Show(nullptr, true, true); }
    virtual void Show(const Callback& onFinished) { Show(onFinished, false, true); }
    // Mind the argument order: Show(callback, false, 0.5f) lands here with callInvokes true, since
    // the float turns into a bool. A delay needs all four arguments.
    virtual void Show(const Callback& onFinished, bool immediately, bool callInvokes) {
        Show(onFinished, immediately, 0.0f, callInvokes);
    }
    virtual void Show(const Callback& onFinished, bool immediately, float delay, bool callInvokes);
    virtual void Hide() { Hide(nullptr); }
    virtual void HideImmediately() { Hide(nullptr, true, true); }
    virtual void Hide(const Callback& onFinished) { Hide(onFinished, false, true); }
    virtual void Hide(const Callback& onFinished, bool immediately, bool callInvokes) {
        Hide(onFinished, immediately, 0.0f, callInvokes);
    }
    virtual void Hide(const Callback& onFinished, bool immediately, float delay, bool callInvokes);
    // Hides the items only: it starts no routine for this control, calls nobody back and leaves
    // deactivateOnHideObjects alone.
    virtual void HideControls() { HideControls(false, 0.0f, true); }
    virtual void HideControls(bool immediately, float delay, bool callInvokes);
    virtual void StartAnimation(const ActionWithInvokes& action);
    virtual engine::Routine WaitForRealTimeSeconds(float time);
    virtual void ShowTweenData(bool immediately, float delay);
    virtual void HideTweenData(bool immediately, float delay);

    bool IsShown() const;
    bool IsHidden() const;
    // Also true at rest when the counted items disagree, say one tween at its begin and another at
    // its end, so the callback waits until they agree.
    bool IsAnimating() const { return !IsHidden() && !IsShown(); }
    engine::Transform* CachedTransform() { return transform(); }
    const std::vector<TweenData>& TweensData() const { return tweensData; }
    const std::vector<ControlData>& ControlsData() const { return controlsData; }
    bool NotUsedForScreenAnimatingCondition() const { return notUsedForScreenAnimatingCondition; }
    void SetNotUsedForScreenAnimatingCondition(bool value) { notUsedForScreenAnimatingCondition = value; }

    void ActivateControl();
    void DeactivateControl();
    float ShowDuration() const;
    float HideDuration() const;

private:
    engine::Routine Animate(ActionWithInvokes action);
    void SetDeactivateOnHideObjects(bool active);
};
