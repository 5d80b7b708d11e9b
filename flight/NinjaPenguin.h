#pragma once
#include "flight/TwerkPenguin.h"

class ParticleSystemHandler;

// A ninja penguin: a dancer that may turn round and leave a slide trail.
class NinjaPenguin : public TwerkPenguin {
public:
    bool isTurningNeeded = false;
    bool isTrailEffectNeeded = false;
    engine::Ref<engine::Transform> trailTransform;
    float trailDestroyTime = 0.0f;
    engine::Ref<ParticleSystemHandler> trailHandler;

    template <class V>
    void Fields(V& v) {
        TwerkPenguin::Fields(v);
        v("isTurningNeeded", isTurningNeeded);
        v("isTrailEffectNeeded", isTrailEffectNeeded);
        v("trailTransform", trailTransform);
        v("trailDestroyTime", trailDestroyTime);
    }

    void OnDestroy() override;
    // Cancels the trail's delayed switch-off and gives the trail back.
    void ReleaseEffects() override;

protected:
    void SkeletonAnimation_State_Complete(engine::TrackEntry* entry) override;
    void SkeletonAnimation_State_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* event) override;
};
