/*
 * Runs one part of a story: it finds the part's animation for a frame, starts it, and turns its
 * end into a frame number on an event shared by all parts. TryPlayAnimationByFrame switches the
 * part's object on or off and records the frame in playingFrame; HistoryAnimation_Complete reads
 * and clears that record before it reports. Events inside the animation start sounds and effects
 * by name, while the background effect is created on first use and then kept.
 */
#include "screens/HistoryPopupAnimationInfo.h"

#include <algorithm>

#include "flight/AudioManager.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "screens/ScreenEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(HistoryPopupAnimationInfo);

// The reset drops the subscribers but keeps the event object, so references to it stay valid.
engine::Event<int>& HistoryPopupAnimationInfo::OnAnimationComplete() {
    static engine::Event<int> event;
    static engine::StaticReset reset{"HistoryPopupAnimationInfo", [] { event.Clear(); }};
    return event;
}

const char* HistoryPopupAnimationInfo::EffectName(FxType type) {
    switch (type) {
        case FxType::Heart:
            return "FxStoryHeart";
        case FxType::Shine:
            return "FXStoryShine";
        case FxType::ResultHearts:
            return "FxResultHistoryPopupHearts";
    }
    return "";
}

void HistoryPopupAnimationInfo::OnEnable() {
    // state() is used only after Initialize has succeeded; a part that cannot be initialized gets
    // no handlers and reports no end.
    if (!historyAnimation || !historyAnimation->Initialize()) return;
    engine::AnimationState* state = historyAnimation->state();
    state->Complete += {this, &HistoryPopupAnimationInfo::HistoryAnimation_Complete};
    state->Event += {this, &HistoryPopupAnimationInfo::HistoryAnimation_Event};
}

void HistoryPopupAnimationInfo::OnDisable() {
    if (!historyAnimation || !historyAnimation->state()) return;
    engine::AnimationState* state = historyAnimation->state();
    state->Complete -= {this, &HistoryPopupAnimationInfo::HistoryAnimation_Complete};
    state->Event -= {this, &HistoryPopupAnimationInfo::HistoryAnimation_Event};
}

bool HistoryPopupAnimationInfo::TryPlayAnimationByFrame(int frameNumber) {
    // If several entries name the same frame, the first one wins.
    const auto info = std::find_if(animationsInfos.begin(), animationsInfos.end(),
                                   [frameNumber](const AnimationInfo& a) { return a.frameNumber == frameNumber; });
    engine::SkeletonAnimation* animation = historyAnimation.get();
    if (info == animationsInfos.end()) {
        // The tracks are cleared so that the old animation does not carry on when the object is
        // switched on for a later frame.
        if (animation && animation->state()) animation->state()->ClearTracks();
        gameObject()->SetActive(false);
        playingFrame = 0;
        return false;
    }
    // Switched on before the animation is set, because OnEnable attaches the handlers that the new
    // animation reports to.
    gameObject()->SetActive(true);
    playingFrame = frameNumber;
    if (animation && animation->Initialize()) {
        animation->state()->SetAnimation(0, info->animationName, false);
        // A step of zero applies the first pose at once without moving time on. A part held at
        // time scale 0 needs this to show the right pose.
        animation->Update(0.0f);
    }
    if (isBackgroundAnimation) PlayBackgroundEffect(frameNumber);
    return true;
}

void HistoryPopupAnimationInfo::PlayBackgroundEffect(int frameNumber) {
    const bool excluded = std::find(backgroundAnimationExcludedFrames.begin(), backgroundAnimationExcludedFrames.end(),
                                    frameNumber) != backgroundAnimationExcludedFrames.end();
    // An excluded frame only switches the effect off; the next frame that allows it uses the same
    // one again.
    if (excluded) {
        if (backgroundParticleSystemHandler) backgroundParticleSystemHandler->gameObject()->SetActive(false);
        return;
    }
    if (!backgroundParticleSystemHandler)
        backgroundParticleSystemHandler =
            ScreenEffects::CreateLocal(backgroundEffectName, true, backgroundEffectParentTransform.get());
    if (!backgroundParticleSystemHandler) return;
    backgroundParticleSystemHandler->gameObject()->SetActive(true);
    backgroundParticleSystemHandler->Play(true);
}

void HistoryPopupAnimationInfo::HistoryAnimation_Complete(engine::TrackEntry* entry) {
    if (OnAnimationComplete().Count() == 0 || !entry || !entry->animation() || playingFrame == 0) return;
    // Only an animation of the started frame reports, and only once.
    const int frame = playingFrame;
    const auto info = std::find_if(animationsInfos.begin(), animationsInfos.end(), [&](const AnimationInfo& a) {
        return a.frameNumber == frame && a.animationName == entry->animation()->name();
    });
    if (info == animationsInfos.end()) return;
    // Cleared before the event is raised, because a listener may start the next frame on this same
    // part during Invoke. Clearing it afterwards would wipe the new frame number, and the end of
    // that frame would go unreported.
    playingFrame = 0;
    OnAnimationComplete().Invoke(frame);
}

void HistoryPopupAnimationInfo::HistoryAnimation_Event(engine::TrackEntry*, const engine::SkeletonEvent* e) {
    if (!e) return;
    for (const SoundEventInfo& sound : soundEventsInfos) {
        if (sound.eventName != e->name()) continue;
        if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(sound.soundName);
        // The first entry with the event's name is the one used, here and for the effects below,
        // so one event starts at most one sound and one effect.
        break;
    }
    for (const FxEventInfo& fx : fxEventsInfos) {
        if (fx.eventName != e->name()) continue;
        const char* name = EffectName(fx.type);
        if (!*name) break;
        if (ParticleSystemHandler* effect = ScreenEffects::CreateLocal(name, false, fx.effectParentTransform.get()))
            effect->Play(true);
        break;
    }
}
