/*
 * Runs a whale that swims through a list of idle animations and reacts to one contact by
 * swallowing a slow penguin or pushing a fast one. UpdateObstacle keeps the penguin's latest
 * velocity, and CollidePreBegin compares it with the limit. Init and PreRemove both start the swim
 * sequence afresh. Two outside signals also act on it: the skeleton's events, which release the
 * splash, and the penguin's state changes, which make the whale dive at the finish.
 */
#include "world/KillerWhaleSwimmingObstacle.h"

#include <cmath>

#include "flight/AudioManager.h"
#include "flight/FlyingCharacter.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/KillerWhaleSplash.h"

ENGINE_REGISTER_COMPONENT(KillerWhaleSwimmingObstacle);

// The listeners are joined once and kept while pooled (joining allocates):
// an inactive skeleton calls nothing, and an inactive whale ignores states.
void KillerWhaleSwimmingObstacle::OnEnable() {
    ObstacleGeneral::OnEnable();
    Subscribe(true);
}

void KillerWhaleSwimmingObstacle::OnDisable() { ObstacleGeneral::OnDisable(); }

void KillerWhaleSwimmingObstacle::OnDestroy() {
    Subscribe(false);
    ObstacleGeneral::OnDestroy();
}

void KillerWhaleSwimmingObstacle::Subscribe(bool subscribe) {
    // Repeated OnEnable calls from pooling must not add the handlers a second time.
    if (isSubscribed == subscribe) return;
    isSubscribed = subscribe;
    const engine::Event<FlyingCharacter*, FlyingCharacterState>::Handler onState{
        this, &KillerWhaleSwimmingObstacle::FlyingCharacter_OnFlyingCharacterStateChanged};
    const engine::Event<engine::TrackEntry*, const engine::SkeletonEvent*>::Handler onEvent{
        this, &KillerWhaleSwimmingObstacle::ObstacleAnimation_State_Event};
    engine::AnimationState* state = KillerWhaleSplash::StateOf(obstacleAnimation.get());
    if (subscribe) {
        if (state) state->Event += onEvent;
        // This event belongs to the class and not to one penguin, so it can outlive the whale.
        // OnDestroy has to leave it, or it would keep a handler to a destroyed object.
        FlyingCharacter::OnFlyingCharacterStateChanged() += onState;
    } else {
        if (state) state->Event -= onEvent;
        FlyingCharacter::OnFlyingCharacterStateChanged() -= onState;
    }
}

void KillerWhaleSwimmingObstacle::SetAnimation(const std::string& name, bool loop) {
    engine::AnimationState* state = KillerWhaleSplash::StateOf(obstacleAnimation.get());
    if (state && !name.empty()) state->SetAnimation(0, name, loop);
}

void KillerWhaleSwimmingObstacle::StartSwimSequence() {
    engine::AnimationState* state = KillerWhaleSplash::StateOf(obstacleAnimation.get());
    if (!state || idleAnimations.empty()) return;
    // A single idle must loop from the start, since nothing is queued behind it.
    if (idleAnimations.size() == 1) {
        state->SetAnimation(0, idleAnimations.front(), true);
        return;
    }
    state->SetAnimation(0, idleAnimations.front(), false);
    for (std::size_t i = 1; i < idleAnimations.size(); ++i) {
        // Only the last entry loops. With three names the first two play once each and the third,
        // where i + 1 is 3, repeats until something replaces it.
        state->AddAnimation(0, idleAnimations[i], i + 1 == idleAnimations.size(), 0.0f);
    }
}

void KillerWhaleSwimmingObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    ObstacleGeneral::Init(position, maxRightBoundXPosition);
    StartSwimSequence();
}

void KillerWhaleSwimmingObstacle::UpdateObstacle(float deltaTime, float distance,
                                                 engine::Vector2 currentFlyingCharacterPosition,
                                                 float leftCameraXPosition,
                                                 engine::Vector2 currentFlyingCharacterVelocityParam) {
    ObstacleGeneral::UpdateObstacle(deltaTime, distance, currentFlyingCharacterPosition, leftCameraXPosition,
                                    currentFlyingCharacterVelocityParam);
    // Kept for CollidePreBegin, which has no speed of its own to judge by.
    currentFlyingCharacterVelocity = currentFlyingCharacterVelocityParam;
}

// No shake and no vibration: the whale only swallows or pushes.
void KillerWhaleSwimmingObstacle::CollidePreBegin(const CustomCollision2D& currentCollision) {
    // Switched off before any check, so even a contact that the returns below ignore uses up the
    // collider.
    if (obstacleCollider) obstacleCollider->SetEnabled(false);
    if (!currentCollision.collider || currentCollision.collider != obstacleCollider.get()) return;
    FlyingCharacter* penguin = KillerWhaleSplash::PenguinOf(currentCollision.otherCollider);
    if (!penguin) return;
    AudioManager* audio = AudioManager::InstanceIfExist();
    // The limit itself counts as slow, in either direction: with a limit of 5, a speed of -5 is
    // swallowed and -5.1 is pushed.
    if (std::fabs(currentFlyingCharacterVelocity.x) <= killFlyingCharacterXVelocity) {
        // Only a successful kill hides the penguin, but the eating animation and its sound follow
        // either way.
        if (penguin->TryKillCharacter(ObstacleType::EatingKillerWhale, currentCollision.point))
            penguin->gameObject()->SetActive(false);
        SetAnimation(eatingAnimationName, false);
        if (audio) audio->PlayAudioWithKey("killer_whale_eating");
    } else {
        // The base class's speed increase is chosen only here, so a swallow leaves the current
        // vector as it was.
        currentSpeedIncreasingVector = speedIncreasingVector;
        SetAnimation(boomAnimationName, false);
        if (audio) audio->PlayAudioWithKey("swimming_killer_whale_boom");
    }
}

void KillerWhaleSwimmingObstacle::PreRemove() {
    // Drops whatever reaction is still showing, so the skeleton is back in its swim before the
    // base class removes the obstacle.
    StartSwimSequence();
    ObstacleGeneral::PreRemove();
}

void KillerWhaleSwimmingObstacle::ObstacleAnimation_State_Event(engine::TrackEntry*, const engine::SkeletonEvent* e) {
    if (!e) return;
    // The lookup runs once, at the first event, and a failed one is remembered as null too.
    if (!areEventsLooked) {
        areEventsLooked = true;
        cachedWaterEvent = KillerWhaleSplash::FindEvent(obstacleAnimation.get(), waterEventName);
        cachedEatingEvent = KillerWhaleSplash::FindEvent(obstacleAnimation.get(), eatingEventName);
    }
    if (cachedWaterEvent && e->data() == cachedWaterEvent) {
        KillerWhaleSplash::Play(WaterEffectName, iceholeEffectsTransform.get(), transform());
    }
}

void KillerWhaleSwimmingObstacle::FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter*,
                                                                                FlyingCharacterState state) {
    // The subscription stays while the whale is pooled, so state changes reach inactive whales as
    // well and must not animate them.
    if (!isActiveAndEnabled()) return;
    if (state == FlyingCharacterState::Finish) SetAnimation(disappearAnimationName, false);
}
