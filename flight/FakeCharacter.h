#pragma once
#include <string>

#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

// The decorative stand-in a character's animation cache shows at application
// start: it plays its idle a set number of times, then reports the end.
class FakeCharacter : public engine::Component {
public:
    engine::Event<> OnIdleFinished;

    engine::Ref<engine::SkeletonAnimation> characterAnimation;
    std::string idleAnimationName;
    int idleAnimationsCount = 0;

    int currentIdlesCount = 0;

    template <class V>
    void Fields(V& v) {
        v("characterAnimation", characterAnimation);
        v("idleAnimationName", idleAnimationName);
        v("idleAnimationsCount", idleAnimationsCount);
    }

    void Start() override;
    void OnDestroy() override;

private:
    void CharacterAnimation_State_Complete(engine::TrackEntry* entry);

    bool isListening = false;
};
