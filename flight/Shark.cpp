/*
 * Plays the shark's animation once and turns named events in it into effects and a sound. OnEnable
 * starts the animation and subscribes the handler, and OnDisable unsubscribes it. Bite and jump
 * effects are fired and forgotten, whereas the go-out effect loops and is held in slideEffect
 * until another go-out event or ReleaseEffects hands it back. Disabling the shark does not return
 * it, so its owner has to call ReleaseEffects.
 */
#include "flight/Shark.h"

#include "flight/AudioManager.h"
#include "platform/anim/AnimationState.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(Shark);

namespace {
constexpr const char* kBiteEffect = "FxBloodShark";
constexpr const char* kJumpEffect = "FxPenguinCollision";
constexpr const char* kSlideEffect = "FxSharkSlide";
constexpr const char* kBiteSound = "shark_bite";
}  // namespace

void Shark::OnEnable() {
    engine::SkeletonAnimation* skeleton = sharkAnimation.get();
    if (!skeleton || !skeleton->Initialize()) return;
    skeleton->state()->SetAnimation(0, sharkAnimationName, false);
    // A zero step moves no time on; coming before the subscription, an event raised by it does not
    // reach the handler.
    skeleton->Update(0.0f);
    skeleton->state()->Event += {this, &Shark::SharkAnimation_State_Event};
}

void Shark::OnDisable() {
    // There may be no state here, since OnEnable can give up before it has one.
    if (engine::SkeletonAnimation* skeleton = sharkAnimation.get(); skeleton && skeleton->state())
        skeleton->state()->Event -= {this, &Shark::SharkAnimation_State_Event};
}

void Shark::Update() {
    // The flag is never cleared, so enabling the shark again does not raise the event a second
    // time.
    if (isUpdated) return;
    isUpdated = true;
    OnAnimationEnd.Invoke();
}

void Shark::SharkAnimation_State_Event(engine::TrackEntry*, const engine::SkeletonEvent* event) {
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    // Without a particle manager the bite sound is skipped too.
    if (!event || !effects) return;
    const std::string& name = event->name();
    if (name == biteEventName) {
        effects->PlaySystemOnce(kBiteEffect, {}, engine::Quaternion::identity(), biteEffectTransform.get(),
                                TransformMode::Local);
        if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(kBiteSound);
    } else if (name == jumpEventName) {
        effects->PlaySystemOnce(kJumpEffect, {}, engine::Quaternion::identity(), jumpEffectTransform.get(),
                                TransformMode::Local);
    } else if (name == goOutEventName) {
        // A second slide hands the first back rather than leaving it out of its pool.
        ParticleSystemPoolHelper::ReturnToPool(slideEffect.get());
        slideEffect = effects->CreateSystem(kSlideEffect, true, {}, engine::Quaternion::identity(),
                                            jumpEffectTransform.get(), TransformMode::Local);
        if (slideEffect) slideEffect->Play(true);
    }
}

void Shark::ReleaseEffects() {
    ParticleSystemPoolHelper::ReturnToPool(slideEffect.get());
    slideEffect = nullptr;
}
