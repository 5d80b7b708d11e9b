/*
 * Plays an idle animation a fixed number of times by queueing all the plays at once in Start, then
 * counts Complete events until the last one raises OnIdleFinished.
 */
#include "flight/FakeCharacter.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FakeCharacter);

void FakeCharacter::Start() {
    // With nothing to play the event is raised inside Start, so a listener has to be subscribed
    // before that.
    if (idleAnimationsCount <= 0) {
        OnIdleFinished.Invoke();
        return;
    }
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    if (!skeleton || !skeleton->Initialize()) return;
    engine::AnimationState* state = skeleton->state();
    state->Complete += {this, &FakeCharacter::CharacterAnimation_State_Complete};
    isListening = true;
    state->SetAnimation(0, idleAnimationName, false);
    // The first play was set directly, so a count of 3 queues two more and gives three Complete
    // events.
    for (int i = 1; i < idleAnimationsCount; ++i) state->AddAnimation(0, idleAnimationName, false, 0.0f);
}

void FakeCharacter::OnDestroy() {
    engine::SkeletonAnimation* skeleton = characterAnimation.get();
    if (isListening && skeleton && skeleton->state()) {
        skeleton->state()->Complete -= {this, &FakeCharacter::CharacterAnimation_State_Complete};
    }
    isListening = false;
}

void FakeCharacter::CharacterAnimation_State_Complete(engine::TrackEntry*) {
    ++currentIdlesCount;
    // Testing for equality raises the event once, even if further completions arrive.
    if (currentIdlesCount == idleAnimationsCount) OnIdleFinished.Invoke();
}
