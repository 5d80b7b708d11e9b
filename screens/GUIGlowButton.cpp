/*
 * Plays a glow animation one pass at a time and turns its events into the alpha of a sprite. Play
 * stores the looping choice and starts a pass on track 0; matching events recolour the sprite, and
 * completion leads to StartGlow, which schedules the next pass after a random delay. Both handlers
 * are attached in OnEnable and detached in OnDisable, so a pass can drive the sprite and repeat
 * only in between.
 */
#include "screens/GUIGlowButton.h"

#include "framework/Scheduler.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GUIGlowButton);

void GUIGlowButton::OnEnable() {
    // Each enable returns to the configured choice and drops what an earlier Play call asked for.
    isLooping = isLooped;
    if (glowAnimation && glowAnimation->Initialize() && glowAnimation->state()) {
        glowAnimation->state()->Event += {this, &GUIGlowButton::GlowAnimation_State_Event};
        glowAnimation->state()->Complete += {this, &GUIGlowButton::GlowAnimation_State_Complete};
        // Remembered so that OnDisable detaches from this same object even if glowAnimation has
        // been reassigned since.
        subscribedAnimation = glowAnimation;
    }
}

void GUIGlowButton::OnDisable() {
    if (subscribedAnimation && subscribedAnimation->state()) {
        subscribedAnimation->state()->Event -= {this, &GUIGlowButton::GlowAnimation_State_Event};
        subscribedAnimation->state()->Complete -= {this, &GUIGlowButton::GlowAnimation_State_Complete};
    }
    subscribedAnimation = nullptr;
}

void GUIGlowButton::Start() {
    if (isPlayOnStart) Play(isLooped);
}

void GUIGlowButton::PlayGlowAnimation() {
    if (!glowAnimation || !glowAnimation->state()) return;
    // A failed lookup leaves the pointer null, so the search is repeated on the next play.
    if (!cachedGlowAnimation) {
        if (auto data = glowAnimation->skeletonData()) {
            cachedGlowAnimation = data->FindAnimation(glowAnimationName);
            cachedGlowEvent = data->FindEvent(glowEventName);
        }
    }
    if (cachedGlowAnimation) glowAnimation->state()->SetAnimation(0, cachedGlowAnimation, false);
}

void GUIGlowButton::Play(bool looping) {
    isLooping = looping;
    PlayGlowAnimation();
}

void GUIGlowButton::GlowAnimation_State_Event(engine::TrackEntry*, const engine::SkeletonEvent* event) {
    if (!event || !glowSprite || event->name() != glowEventName || alphaEventMaxValue == 0.0f) return;
    // An event value of 50 with a maximum of 100 gives alpha 0.5; a maximum of 0 was turned away
    // above, before it could divide.
    glowSprite->SetColor({1.0f, 1.0f, 1.0f, static_cast<float>(event->intValue()) / alphaEventMaxValue});
}

void GUIGlowButton::GlowAnimation_State_Complete(engine::TrackEntry*) {
    if (isLooping && gameObject()->activeInHierarchy() && enabled()) StartGlow();
}

void GUIGlowButton::StartGlow() {
    auto* scheduler = Modules::General::Scheduler::Instance();
    if (!scheduler) return;
    engine::Ref<GUIGlowButton> self(this);
    currentTask = scheduler->CallMethodWithDelay(
        this,
        [self] {
            if (!self) return;
            // Cleared before playing, so HasPendingReplay no longer reports a replay that has
            // already begun.
            self->currentTask.reset();
            self->PlayGlowAnimation();
        },
        engine::Random::Range(minLoopDelay, maxLoopDelay), false);
}

void GUIGlowButton::ResetGlow() {
    if (currentTask) {
        if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist()) scheduler->UnscheduleTask(currentTask);
        currentTask.reset();
    }
    // The sprite would otherwise keep the alpha of the last event it received.
    if (glowSprite) glowSprite->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    if (glowAnimation && glowAnimation->state()) glowAnimation->state()->ClearTracks();
}
