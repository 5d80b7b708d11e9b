/*
 * Runs a chest as a chain of skeleton events. Enabling schedules the appear animation, its end
 * event schedules the jump, and the jump's end event brings dust and vibration. The open animation
 * is not started here; once it plays, its start event shows an effect and its end event is passed
 * on through OnOpenEnd. That event is static, so all chests share it and listeners are not told
 * which one opened.
 */
#include "screens/GUIChest.h"

#include "framework/Scheduler.h"
#include "monetization/KXVibrationManager.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIManager.h"
#include "screens/GUIRouletteSlot.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(GUIChest);

// Both statics are built on the first call; the reset holds a lambda that clears the listeners.
engine::Event<>& GUIChest::OnOpenEnd() {
    static engine::Event<> event;
    static engine::StaticReset reset{"GUIChest", [] { event.Clear(); }};
    return event;
}

void GUIChest::CacheEvents() {
    // The flag is set only after skeleton data is found, so a failed attempt is repeated at the
    // next enable.
    if (isEventsCached || !chestAnimation || !chestAnimation->Initialize()) return;
    const auto data = chestAnimation->skeletonData();
    if (!data) return;
    isEventsCached = true;
    // Kept as pointers so that the handler can compare addresses instead of names.
    appearEndEvent = data->FindEvent(ANIMATION_SPAWN_END);
    openStartEvent = data->FindEvent(ANIMATION_OPEN_START);
    openEndEvent = data->FindEvent(ANIMATION_OPEN_END);
    unlockEndEvent = data->FindEvent(ANIMATION_UNLOCK_END);
    jumpEndEvent = data->FindEvent(ANIMATION_JUMP_END);
}

void GUIChest::OnEnable() {
    // Comes before the state test below because it also initializes the skeleton animation.
    CacheEvents();
    engine::SkeletonAnimation* chest = chestAnimation.get();
    if (!chest || !chest->state()) return;
    chest->state()->Event += {this, &GUIChest::ChestAnimation_Event};
    // Scales the configured position, not the current one, so repeated enabling does not add up.
    chest->transform()->SetLocalPosition(
        GUIRouletteSlot::ScaleExceptZCoordinate(chestAnimationPosition, GUIManager::GUIMultiplier()));
    const engine::Ref<GUIChest> self(this);
    // The appear animation starts from the scheduler, so the lambda tests the widget, its
    // animation and the state again when it runs.
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            GUIChest* widget = self.get();
            if (!widget || !widget->chestAnimation || !widget->chestAnimation->state()) return;
            widget->chestAnimation->state()->SetAnimation(0, ANIMATION_APPEAR, false);
            ScreenEffects::PlayOnceAtWorld("FxChestResultScreenSparkle", widget->effectIdleTransform.get());
        },
        0.0f, false);
}

void GUIChest::OnDisable() {
    if (chestAnimation && chestAnimation->state())
        chestAnimation->state()->Event -= {this, &GUIChest::ChestAnimation_Event};
}

void GUIChest::ChestAnimation_Event(engine::TrackEntry*, const engine::SkeletonEvent* e) {
    const engine::EventData* data = e ? e->data() : nullptr;
    // Null data must stop here, or it would equal a cached pointer that is still null.
    if (!data) return;
    if (data == openEndEvent) {
        OnOpenEnd().Invoke();
    } else if (data == openStartEvent) {
        ScreenEffects::PlayOnceAtWorld("FxChestIngameOpen", transform());
    } else if (data == jumpEndEvent) {
        // The dust is created at the first landing and replayed at later ones.
        if (!jumpEffectHandler)
            jumpEffectHandler =
                ScreenEffects::CreateAtWorld("FxChestResultScreenDust", false, effectIdleTransform.get());
        if (jumpEffectHandler) jumpEffectHandler->Play(true);
        StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
        if (statistics && statistics->IsVibrationAvailable()) KXVibrationManager::PlayVibration(jumpEndVibrationType);
    } else if (data == appearEndEvent) {
        const engine::Ref<GUIChest> self(this);
        // The jump flag is read when the delay ends, not when it starts, so clearing it during the
        // wait still prevents the jump.
        Modules::General::Scheduler::Instance()->CallMethodWithDelay(
            this,
            [self] {
                GUIChest* widget = self.get();
                if (!widget || !widget->isChestJumpAvailable || !widget->chestAnimation) return;
                if (engine::AnimationState* state = widget->chestAnimation->state())
                    state->SetAnimation(0, ANIMATION_JUMP, false);
            },
            jumpAnimationDelay, false);
    }
}
