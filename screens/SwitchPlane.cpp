/*
 * Covers a screen change in three steps: ShowSwitchPlane locks input and starts the show,
 * MainControl_OnShown runs the caller's action and starts the hide, and MainControl_OnHidden
 * unlocks. isTransitionRunning spans all three and decides who may release the lock.
 */
#include "screens/SwitchPlane.h"

#include "platform/resources/ComponentRegistry.h"
#include "screens/GUIManager.h"

ENGINE_REGISTER_COMPONENT(SwitchPlane);

void SwitchPlane::Awake() {
    if (!mainControl) return;
    for (const GUIControl::TweenData& item : mainControl->TweensData()) {
        if (item.tween) item.tween->duration = scaleDuration;
    }
}

void SwitchPlane::ShowSwitchPlane(const engine::Action<>& onSwitchPlaneScaleFinish) {
    GUIManager::InputDisable(this);
    if (mainControl && !mainControl->IsShown() && !mainControl->IsAnimating()) {
        isTransitionRunning = true;
        pendingScaleFinish = onSwitchPlaneScaleFinish;
        mainControl->Show(GUIControl::Callback(this, &SwitchPlane::MainControl_OnShown));
        return;
    }
    // The running transition releases the lock when it has scaled out;
    // letting go here would open the GUI while the plane still moves.
    if (!isTransitionRunning) GUIManager::InputEnable(this);
    if (onSwitchPlaneScaleFinish) {
        const engine::Action<> callback = onSwitchPlaneScaleFinish;
        callback();
    }
}

void SwitchPlane::MainControl_OnShown(GUIControl* /*control*/) {
    // The action may destroy this plane. The Ref then tests as null, and the check after the call
    // returns before mainControl is read.
    const engine::Ref<SwitchPlane> self(this);
    const engine::Action<> callback = pendingScaleFinish;
    pendingScaleFinish = nullptr;
    // isTransitionRunning is still true here, so a nested request that finds the plane shown runs
    // at once and leaves the lock alone.
    if (callback) callback();
    if (!self || !mainControl) return;
    mainControl->Hide(GUIControl::Callback(this, &SwitchPlane::MainControl_OnHidden));
}

void SwitchPlane::MainControl_OnHidden(GUIControl* /*control*/) {
    isTransitionRunning = false;
    GUIManager::InputEnable(this);
}
