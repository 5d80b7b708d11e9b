/*
 * Plays a penguin's appear animation once and then loops its dance. OnEnable starts the first
 * animation and subscribes both handlers: the completion handler switches to the dance, and the
 * event handler plays the landing effect. The first Update shifts the penguin and then raises an
 * event shared by all dancers, which carries nothing to tell a listener which one raised it.
 */
#include "flight/TwerkPenguin.h"

#include "platform/anim/AnimationState.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(TwerkPenguin);

namespace {
constexpr const char* kLandingEffect = "FxPenguinCollision";
}  // namespace

engine::Event<>& TwerkPenguin::OnAnimationEnd() {
    static engine::Event<> e;
    static engine::StaticReset reset{"TwerkPenguin", [] { e.Clear(); }};
    return e;
}

void TwerkPenguin::OnEnable() {
    engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton || !skeleton->Initialize()) return;
    skeleton->state()->SetAnimation(0, appearAnimationName, false);
    skeleton->Update(0.0f);
    // Both handlers are virtual, so these pointers to the base members reach a derived class's
    // overrides.
    skeleton->state()->Complete += {this, &TwerkPenguin::SkeletonAnimation_State_Complete};
    skeleton->state()->Event += {this, &TwerkPenguin::SkeletonAnimation_State_Event};
}

void TwerkPenguin::OnDisable() {
    engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton || !skeleton->state()) return;
    skeleton->state()->Complete -= {this, &TwerkPenguin::SkeletonAnimation_State_Complete};
    skeleton->state()->Event -= {this, &TwerkPenguin::SkeletonAnimation_State_Event};
}

void TwerkPenguin::Update() {
    if (isUpdated) return;
    isUpdated = true;
    // The shift is added to the current position, so (1, 0, 0) with a shift of (0, 2, 0) becomes
    // (1, 2, 0); isUpdated keeps it from being added again.
    transform()->SetPosition(transform()->position() + initialShiftPosition);
    OnAnimationEnd().Invoke();
}

void TwerkPenguin::PlayDance() {
    if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get(); skeleton && skeleton->state())
        skeleton->state()->SetAnimation(0, danceAnimationName, true);
}

void TwerkPenguin::SkeletonAnimation_State_Complete(engine::TrackEntry* entry) {
    // Where the two animation names differ, this test keeps a completed dance from starting itself
    // again.
    if (entry && entry->animation() && entry->animation()->name() == appearAnimationName) PlayDance();
}

void TwerkPenguin::SkeletonAnimation_State_Event(engine::TrackEntry*, const engine::SkeletonEvent* event) {
    if (!event || event->name() != landingEventName || !isCollisionEffectNeeded) return;
    if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
        effects->PlaySystemOnce(kLandingEffect, {}, engine::Quaternion::identity(), jumpEffectTransform.get(),
                                TransformMode::Local);
    }
}
