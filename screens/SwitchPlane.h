#pragma once
#include "guikit/control/GUIControl.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"

// The full-screen plane that covers a screen change: it scales in, the
// caller swaps the screens under it, and it scales out. GUI input stays
// locked in its name from the start of the scale-in to the end of the
// scale-out.
class SwitchPlane : public engine::Component {
public:
    engine::Ref<GUIControl> mainControl;
    float scaleDuration = 0.5f;

    template <class V>
    void Fields(V& v) {
        v("mainControl", mainControl);
        v("scaleDuration", scaleDuration);
    }

    void Awake() override;

    // Runs onSwitchPlaneScaleFinish (may be null) once the plane covers the
    // screen. A request while the plane is up or moving runs it at once and
    // leaves the lock to the transition already running.
    void ShowSwitchPlane(const engine::Action<>& onSwitchPlaneScaleFinish);

    bool IsTransitionRunning() const { return isTransitionRunning; }

private:
    void MainControl_OnShown(GUIControl* control);
    void MainControl_OnHidden(GUIControl* control);

    engine::Action<> pendingScaleFinish;
    bool isTransitionRunning = false;
};
