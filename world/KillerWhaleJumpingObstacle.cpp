/*
 * Runs a whale that waits idle, leaps once when the penguin comes close enough and reacts to the
 * contact that follows. Init puts it back in its waiting state, with both colliders off.
 * UpdateObstacle records the penguin's velocity, decides when to leap and turns the colliders on,
 * and CollidePreBegin uses that stored velocity to choose the outcome. Sounds and splashes are not
 * started there: they come from the skeleton's start and event callbacks, which Subscribe joins,
 * so whatever changes the animation also drives them.
 */
#include "world/KillerWhaleJumpingObstacle.h"

#include <cmath>

#include "flight/AudioManager.h"
#include "flight/FlyingCharacter.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/KillerWhaleSplash.h"

ENGINE_REGISTER_COMPONENT(KillerWhaleJumpingObstacle);

// The skeleton's callbacks are joined once and kept while pooled (joining
// allocates); an inactive skeleton calls nothing.
void KillerWhaleJumpingObstacle::OnEnable() {
    ObstacleGeneral::OnEnable();
    Subscribe(true);
}

void KillerWhaleJumpingObstacle::OnDisable() { ObstacleGeneral::OnDisable(); }

void KillerWhaleJumpingObstacle::OnDestroy() {
    Subscribe(false);
    ObstacleGeneral::OnDestroy();
}

void KillerWhaleJumpingObstacle::Subscribe(bool subscribe) {
    // OnEnable runs again on each reuse from the pool, so this check keeps the handlers from being
    // added twice.
    if (isSubscribed == subscribe) return;
    engine::AnimationState* state = KillerWhaleSplash::StateOf(obstacleAnimation.get());
    if (!state) return;
    // Set only once a state was found, so a call made without a skeleton changes nothing and the
    // next OnEnable tries again.
    isSubscribed = subscribe;
    // Both handlers are built from the same object and method whichever way the call goes, so
    // removal names exactly what was added.
    const engine::Event<engine::TrackEntry*, const engine::SkeletonEvent*>::Handler onEvent{
        this, &KillerWhaleJumpingObstacle::ObstacleAnimation_State_Event};
    const engine::AnimationState::EntryHandler::Handler onStart{
        this, &KillerWhaleJumpingObstacle::ObstacleAnimation_State_Start};
    if (subscribe) {
        state->Event += onEvent;
        state->Start += onStart;
    } else {
        state->Event -= onEvent;
        state->Start -= onStart;
    }
}

void KillerWhaleJumpingObstacle::SetAnimation(const std::string& name, bool loop) {
    engine::AnimationState* state = KillerWhaleSplash::StateOf(obstacleAnimation.get());
    if (state && !name.empty()) state->SetAnimation(0, name, loop);
}

void KillerWhaleJumpingObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    ObstacleGeneral::Init(position, maxRightBoundXPosition);
    SetAnimation(idleAnimationName, true);
    // Contacts count only from the leap on: UpdateObstacle turns both colliders on and the first
    // penguin contact turns them off again.
    if (bounceCollider) bounceCollider->SetEnabled(false);
    if (obstacleCollider) obstacleCollider->SetEnabled(false);
    canJump = false;
    hasSwallowed = false;
}

void KillerWhaleJumpingObstacle::UpdateObstacle(float deltaTime, float distance,
                                                engine::Vector2 currentFlyingCharacterPosition,
                                                float leftCameraXPosition,
                                                engine::Vector2 currentFlyingCharacterVelocityParam) {
    ObstacleGeneral::UpdateObstacle(deltaTime, distance, currentFlyingCharacterPosition, leftCameraXPosition,
                                    currentFlyingCharacterVelocityParam);
    // Stored before the early return below, because CollidePreBegin still needs a current speed
    // after the leap has begun.
    currentFlyingCharacterVelocity = currentFlyingCharacterVelocityParam;
    if (canJump) return;
    const float headX = headTransform ? headTransform->position().x : transform()->position().x;
    // The minus sign makes the lead positive for a penguin flying towards smaller x. At velocity
    // -10 and a lead time of 0.5 the lead is 5, so the leap starts once the penguin is 5 units or
    // less to the right of the head. A faster penguin sets it off from further away.
    const float lead = -(currentFlyingCharacterVelocity.x * distanceBetweenKillerWhaleAndFlyingCharacter);
    if (currentFlyingCharacterPosition.x - headX > lead) return;
    // Despite its name this marks a leap already begun; it stops the test above from restarting
    // the animation on later updates, until Init clears it.
    canJump = true;
    if (bounceCollider) bounceCollider->SetEnabled(true);
    if (obstacleCollider) obstacleCollider->SetEnabled(true);
    engine::AnimationState* state = KillerWhaleSplash::StateOf(obstacleAnimation.get());
    // The colliders are already on by now, so a whale without a skeleton can still be hit.
    if (!state) return;
    if (!jumpAnimationName.empty()) state->SetAnimation(0, jumpAnimationName, false);
    if (!eatingAnimationName.empty()) state->AddAnimation(0, eatingAnimationName, false, 0.0f);
}

void KillerWhaleJumpingObstacle::CollidePreBegin(const CustomCollision2D& currentCollision) {
    // Names CollidableObject directly, so any handling ObstacleGeneral has of its own is bypassed.
    CollidableObject::CollidePreBegin(currentCollision);
    FlyingCharacter* penguin = KillerWhaleSplash::PenguinOf(currentCollision.otherCollider);
    currentFlyingCharacter = penguin;
    // Contacts with anything but a penguin leave the colliders on and the leap unspent.
    if (!penguin) return;
    const engine::Collider2D* touched = currentCollision.collider;
    const std::string* animation = nullptr;
    if (touched && touched == bounceCollider.get()) {
        penguin->TryKillCharacter(obstacleType, currentCollision.point);
        penguin->StartDeathFalling(fallingStartVelocity, fallingGravityAcceleration,
                                   FlyingCharacterDeathType::KillerWhale);
        animation = &boomAnimationName;
    } else if (touched != obstacleCollider.get()) {
        // Any collider other than the two named ones lands here and gives the penguin the speed
        // increase.
        currentSpeedIncreasingVector = speedIncreasingVector;
        animation = &boomAnimationName;
    } else if (std::fabs(currentFlyingCharacterVelocity.x) <= maxXVelocityForKillFlyingCharacter) {
        if (penguin->TryKillCharacter(ObstacleType::EatingKillerWhale, currentCollision.point)) {
            penguin->gameObject()->SetActive(false);
            // Set before the eating animation is requested below, since the start callback reads
            // it to decide on the sound. A refused kill leaves it false, and the animation then
            // plays silently.
            hasSwallowed = true;
        }
        animation = &eatingAnimationName;
    }
    if (animation) SetAnimation(*animation, false);
    // One penguin contact uses up the leap, whichever branch it took.
    if (bounceCollider) bounceCollider->SetEnabled(false);
    if (obstacleCollider) obstacleCollider->SetEnabled(false);
}

void KillerWhaleJumpingObstacle::ObstacleAnimation_State_Event(engine::TrackEntry*, const engine::SkeletonEvent* e) {
    if (!e) return;
    // Looked up at the first event and never again; a name that was not found stays null, which
    // the tests below treat as no match.
    if (!areEventsLooked) {
        areEventsLooked = true;
        cachedAppearEvent = KillerWhaleSplash::FindEvent(obstacleAnimation.get(), appearEventName);
        cachedWaterEvent = KillerWhaleSplash::FindEvent(obstacleAnimation.get(), waterEventName);
    }
    if (cachedAppearEvent && e->data() == cachedAppearEvent) {
        KillerWhaleSplash::Play(AppearEffectName, iceholeEffectsTransform.get(), transform());
    } else if (cachedWaterEvent && e->data() == cachedWaterEvent) {
        KillerWhaleSplash::Play(WaterEffectName, iceholeEffectsTransform.get(), transform());
    }
}

void KillerWhaleJumpingObstacle::ObstacleAnimation_State_Start(engine::TrackEntry* trackEntry) {
    if (!trackEntry || !trackEntry->animation()) return;
    const std::string& name = trackEntry->animation()->name();
    AudioManager* audio = AudioManager::InstanceIfExist();
    if (!audio) return;
    if (name == boomAnimationName) {
        audio->PlayAudioWithKey("killer_whale_boom");
    } else if (name == eatingAnimationName && hasSwallowed) {
        audio->PlayAudioWithKey("killer_whale_eating");
    }
}
