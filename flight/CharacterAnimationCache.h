#pragma once
#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class FakeCharacter;

// Hashes an animation enum by its integer value, so the caches' maps need no
// name or boxing.
struct AnimationTypeHash {
    template <class E>
    std::size_t operator()(E type) const {
        return static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(type));
    }
};

// Drives a character's skeleton: the base of the penguin's and the bear's
// caches. It also runs the decorative intro a FakeCharacter plays in the
// character's place at application start; until it is over, the caches
// ignore every request to set or queue an animation.
class CharacterAnimationCache : public engine::Component {
public:
    std::string fakeCharacterTemplate;
    engine::Ref<engine::SkeletonAnimation> characterAnimation;
    std::string transitionAnimationName;
    std::string idleAnimationName;

    bool IsMainAnimationAvailable() const { return isMainAnimationAvailable; }
    FakeCharacter* CurrentFakeCharacter() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    template <class V>
    void BaseFields(V& v) {
        v("fakeCharacterTemplate", fakeCharacterTemplate);
        v("characterAnimation", characterAnimation);
        v("transitionAnimationName", transitionAnimationName);
        v("idleAnimationName", idleAnimationName);
    }

    virtual void CharacterAnimation_State_Complete(engine::TrackEntry* entry);
    // The skeleton's animation state, initialising the skeleton when needed;
    // null without a usable skeleton.
    engine::AnimationState* State() const;

    bool isMainAnimationAvailable = true;

private:
    void FakeCharacter_OnIdleFinished();
    void SetRenderersEnabled(bool enabled);

    engine::Ref<FakeCharacter> currentFakeCharacter;
    bool isCompleteAttached = false;
};
