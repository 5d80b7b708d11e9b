/*
 * Gives the dancer an optional turn and a pooled slide trail while it appears. The landing event
 * starts the trail, and the end of the appear animation flips the skeleton, hides the trail and
 * starts the dance. The trail handler is kept until ReleaseEffects hands it back.
 */
#include "flight/NinjaPenguin.h"

#include "framework/Scheduler.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(NinjaPenguin);

namespace {
constexpr const char* kTrailEffect = "FxPenguinSlide";
}  // namespace

void NinjaPenguin::OnDestroy() {
    // The delayed call is registered with this object as its target, so it is cancelled along with
    // the object.
    if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist()) scheduler->UnscheduleAllMethodForTarget(this);
}

void NinjaPenguin::ReleaseEffects() {
    // The switch-off must not reach a copy the pool has handed to someone else.
    if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist()) scheduler->UnscheduleAllMethodForTarget(this);
    ParticleSystemPoolHelper::ReturnToPool(trailHandler.get());
    // Clearing the handler also lets a later landing event create a trail, since the event handler
    // refuses while one is held.
    trailHandler = nullptr;
}

void NinjaPenguin::SkeletonAnimation_State_Complete(engine::TrackEntry* entry) {
    // Other animations, such as one that ends after the dance has begun, must not flip the penguin
    // again.
    if (!entry || !entry->animation() || entry->animation()->name() != appearAnimationName) return;
    engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (isTurningNeeded && skeleton && skeleton->skeleton())
        skeleton->skeleton()->SetFlipX(!skeleton->skeleton()->flipX());
    if (isTrailEffectNeeded && trailHandler) trailHandler->gameObject()->SetActive(false);
    PlayDance();
}

void NinjaPenguin::SkeletonAnimation_State_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* event) {
    TwerkPenguin::SkeletonAnimation_State_Event(entry, event);
    // The base class sees each event first. A held trail blocks a second one when the landing
    // event repeats.
    if (!event || event->name() != landingEventName || !isTrailEffectNeeded || trailHandler) return;
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    if (!effects) return;
    trailHandler = effects->CreateSystem(kTrailEffect, false, {}, engine::Quaternion::identity(), trailTransform.get(),
                                         TransformMode::Local);
    if (!trailHandler) return;
    trailHandler->Play(true);
    // With a time of 0 or less nothing is scheduled, and the trail stays on until the appear
    // animation completes.
    if (trailDestroyTime > 0.0f) {
        // The callback holds its own reference, so it tests this particular trail and not whatever
        // the member refers to by then.
        engine::Ref<ParticleSystemHandler> trail = trailHandler;
        Modules::General::Scheduler::Instance()->CallMethodWithDelay(
            this,
            [trail] {
                if (trail) trail->gameObject()->SetActive(false);
            },
            trailDestroyTime, false);
    }
}
