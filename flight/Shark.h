#pragma once
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class ParticleSystemHandler;

// The shark of the shark fatality: it leaps out, bites and slides away.
class Shark : public engine::Component {
public:
    // Raised at its first update, while its animation plays on.
    engine::Event<> OnAnimationEnd;

    engine::Ref<engine::SkeletonAnimation> sharkAnimation;
    std::string sharkAnimationName;
    std::string jumpEventName;
    std::string biteEventName;
    std::string goOutEventName;
    engine::Ref<engine::Transform> jumpEffectTransform;
    engine::Ref<engine::Transform> biteEffectTransform;

    template <class V>
    void Fields(V& v) {
        v("sharkAnimation", sharkAnimation);
        v("sharkAnimationName", sharkAnimationName);
        v("jumpEventName", jumpEventName);
        v("biteEventName", biteEventName);
        v("goOutEventName", goOutEventName);
        v("jumpEffectTransform", jumpEffectTransform);
        v("biteEffectTransform", biteEffectTransform);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Gives the looped slide back to its pool.
    void ReleaseEffects();

private:
    void SharkAnimation_State_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* event);

    engine::Ref<ParticleSystemHandler> slideEffect;
    bool isUpdated = false;
};
