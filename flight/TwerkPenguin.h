#pragma once
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

// A dancing penguin of a dance fatality: it jumps in, lands and dances on.
class TwerkPenguin : public engine::Component {
public:
    // Raised by each dancer at its first update.
    static engine::Event<>& OnAnimationEnd();

    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    engine::Vector3 initialShiftPosition;
    std::string appearAnimationName;
    std::string danceAnimationName;
    std::string landingEventName;
    bool isCollisionEffectNeeded = true;
    engine::Ref<engine::Transform> jumpEffectTransform;

    template <class V>
    void Fields(V& v) {
        v("skeletonAnimation", skeletonAnimation);
        v("initialShiftPosition", initialShiftPosition);
        v("appearAnimationName", appearAnimationName);
        v("danceAnimationName", danceAnimationName);
        v("landingEventName", landingEventName);
        v("isCollisionEffectNeeded", isCollisionEffectNeeded);
        v("jumpEffectTransform", jumpEffectTransform);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Gives back the pooled effects the dancer holds; a plain dancer holds none.
    virtual void ReleaseEffects() {}

protected:
    virtual void SkeletonAnimation_State_Complete(engine::TrackEntry* entry);
    virtual void SkeletonAnimation_State_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* event);
    void PlayDance();

private:
    bool isUpdated = false;
};
