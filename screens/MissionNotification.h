#pragma once
#include <memory>

#include "guikit/control/GUIControl.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class MissionBase;
class ParticleSystemHandler;
namespace Modules::General {
class SchedulerTask;
}

// The run screen's toast for a reached daily mission: it slides up, shows
// the mission's text with a small effect, rests and slides away.
class MissionNotification : public engine::Component {
public:
    static constexpr float NOTIFICATION_START_Y_POSITION = 300.0f;
    static constexpr float ANDROID_BANNER_OFFSET = 90.0f;

    engine::Ref<Modules::Legacy::Tweens::TweenPosition> tweenPosition;
    engine::Ref<SpriteTextMesh> missionDescriptionTextMesh;
    engine::Ref<GUILayouter> textRootLayouter;
    float delayBeforeHiding = 2.0f;
    engine::Ref<GUIControl> mainGUIControl;
    engine::Ref<engine::GameObject> effectAnchor;

    template <class V>
    void Fields(V& v) {
        v("tweenPosition", tweenPosition);
        v("missionDescriptionTextMesh", missionDescriptionTextMesh);
        v("textRootLayouter", textRootLayouter);
        v("delayBeforeHiding", delayBeforeHiding);
        v("mainGUIControl", mainGUIControl);
        v("effectAnchor", effectAnchor);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Back to hidden, at once or sliding out.
    void Initialize(bool isImmediately);
    void MissionsManager_OnMissionReached(MissionBase* mission);

private:
    void Arrived();
    void CancelPendingHide();

    engine::Ref<ParticleSystemHandler> effectHandler;
    std::shared_ptr<Modules::General::SchedulerTask> hideTask;
};
