/*
 * Puts a substitute character in front of the real skeleton at start-up and later gives control
 * back. Awake may create the substitute and lower isMainAnimationAvailable, and Start shows or
 * hides the skeleton's renderers by that flag. When the substitute's idle ends, it is removed and
 * the real animations begin; the flag rises at once, or after the transition has completed.
 */
#include "flight/CharacterAnimationCache.h"

#include "flight/FakeCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/Template.h"
#include "progression/StatisticsManager.h"

FakeCharacter* CharacterAnimationCache::CurrentFakeCharacter() const { return currentFakeCharacter.get(); }

engine::AnimationState* CharacterAnimationCache::State() const {
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    if (!skeleton || !skeleton->Initialize()) return nullptr;
    return skeleton->state();
}

void CharacterAnimationCache::Awake() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const bool canUseFake = statistics && statistics->CanUseFakeFlyingCharacter;
    isMainAnimationAvailable = true;
    if (!canUseFake || fakeCharacterTemplate.empty()) return;
    engine::GameObject* made = engine::Instantiate(std::string_view(fakeCharacterTemplate), transform());
    FakeCharacter* fake = made ? made->GetComponent<FakeCharacter>() : nullptr;
    // Without this component no idle-finished event could arrive, so the instance is dropped and
    // the flag stays true, leaving the real skeleton in use.
    if (!fake) {
        if (made) engine::Object::Destroy(made);
        return;
    }
    made->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    currentFakeCharacter = fake;
    isMainAnimationAvailable = false;
    fake->OnIdleFinished += {this, &CharacterAnimationCache::FakeCharacter_OnIdleFinished};
}

void CharacterAnimationCache::OnEnable() {
    // Prevents a second subscription. If State() gives null, the flag stays false and the next
    // enable tries again.
    if (isCompleteAttached) return;
    if (engine::AnimationState* state = State()) {
        state->Complete += {this, &CharacterAnimationCache::CharacterAnimation_State_Complete};
        isCompleteAttached = true;
    }
}

void CharacterAnimationCache::OnDisable() {
    if (!isCompleteAttached) return;
    // Reads the state directly, because State() would initialise the skeleton just to detach from
    // it.
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    if (skeleton && skeleton->state()) {
        skeleton->state()->Complete -= {this, &CharacterAnimationCache::CharacterAnimation_State_Complete};
    }
    isCompleteAttached = false;
}

void CharacterAnimationCache::Start() { SetRenderersEnabled(isMainAnimationAvailable); }

void CharacterAnimationCache::SetRenderersEnabled(bool enabled) {
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    if (!skeleton) return;
    skeleton->SetRendererEnabled(enabled);
    skeleton->SetPartRenderersEnabled(enabled);
}

void CharacterAnimationCache::FakeCharacter_OnIdleFinished() {
    FakeCharacter* fake = currentFakeCharacter.get();
    if (!fake) return;
    fake->OnIdleFinished -= {this, &CharacterAnimationCache::FakeCharacter_OnIdleFinished};
    engine::Object::Destroy(fake->gameObject());
    currentFakeCharacter.Reset();
    SetRenderersEnabled(true);
    engine::AnimationState* state = State();
    // The transition plays once with the looping idle queued behind it, and requests stay blocked
    // until it completes. With no transition there is nothing to wait for, so the flag rises
    // below.
    if (!transitionAnimationName.empty()) {
        if (state) {
            state->SetAnimation(0, transitionAnimationName, false);
            state->AddAnimation(0, idleAnimationName, true, 0.0f);
        }
        return;
    }
    if (state) state->SetAnimation(0, idleAnimationName, true);
    isMainAnimationAvailable = true;
}

void CharacterAnimationCache::CharacterAnimation_State_Complete(engine::TrackEntry* entry) {
    if (isMainAnimationAvailable || !entry || !entry->animation()) return;
    // Matched by name, so another animation completing does not lift the block.
    if (entry->animation()->name() == transitionAnimationName) isMainAnimationAvailable = true;
}
