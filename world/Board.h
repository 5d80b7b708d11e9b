#pragma once
#include <string>
#include <vector>

#include "monetization/VibrationType.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/sprites/Renderer.h"

// The end-of-run board: it falls in with its appear animation; at the
// landing event it shakes the camera, plants stick effects in the snow and
// tells the obstacles below the span it covers.
class Board : public engine::Component {
public:
    static constexpr float RENDERERS_SHOWING_DELAY = 0.1f;
    static constexpr const char* APPEAR_ANIMATION = "appear";

    // The appear animation ended on a board with a leaderboard view.
    static engine::Event<Board*>& OnBoardAppeared();
    // The landing event of the appear animation, when the board asks for it.
    static engine::Event<>& OnBoardAppearAnimationEvent();

    engine::Ref<engine::Transform> contentTransform;
    bool isAppearEventNeeded = false;
    VibrationType appearVibrationType = VibrationType::None;
    // The results screen's leaderboard view, may be empty.
    engine::Ref<engine::Component> scrollView;
    engine::Ref<engine::SkeletonAnimation> boardAnimation;
    std::string appearEventName;
    float leftBorderOffset = 0.0f;
    float rightBorderOffset = 0.0f;
    std::vector<engine::Ref<engine::Transform>> stickTransforms;
    std::string appearSoundName;
    float appearShakeDuration = 0.0f;
    float appearShakeRadius = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("contentTransform", contentTransform);
        v("isAppearEventNeeded", isAppearEventNeeded);
        v("appearVibrationType", appearVibrationType);
        v("scrollView", scrollView);
        v("boardAnimation", boardAnimation);
        v("appearEventName", appearEventName);
        v("leftBorderOffset", leftBorderOffset);
        v("rightBorderOffset", rightBorderOffset);
        v("stickTransforms", stickTransforms);
        v("appearSoundName", appearSoundName);
        v("appearShakeDuration", appearShakeDuration);
        v("appearShakeRadius", appearShakeRadius);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HideContentForAMoment();
    void Subscribe(bool subscribe);
    void BoardAnimation_State_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* event);
    void BoardAnimation_State_Complete(engine::TrackEntry* entry);

    std::vector<engine::Ref<engine::Renderer>> contentRenderers;
    bool wasActivated = false;
};
