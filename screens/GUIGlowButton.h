/*
 * Holds the settings and the playback state of a glow that repeats with pauses. The settings
 * passed through Fields stay apart from the private state, so a Play call can choose looping for
 * itself without touching the configured value.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sprites/BaseSprite.h"

namespace engine {
class Animation;
class EventData;
class SkeletonEvent;
class TrackEntry;
}  // namespace engine
namespace Modules::General {
class SchedulerTask;
}

// Makes a button glow from time to time: a skeletal animation whose events
// carry the glow sprite's alpha, replayed after a random pause.
class GUIGlowButton : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> glowAnimation;
    std::string glowAnimationName;
    std::string glowEventName;
    // The event value that means full opacity; at 0 the alpha events are ignored.
    float alphaEventMaxValue = 100.0f;
    engine::Ref<engine::BaseSprite> glowSprite;
    bool isPlayOnStart = true;
    bool isLooped = true;
    // The pause before each replay is drawn anew between these two bounds.
    float minLoopDelay = 1.5f;
    float maxLoopDelay = 2.0f;

    template <class V>
    void Fields(V& v) {
        v("glowAnimation", glowAnimation);
        v("glowAnimationName", glowAnimationName);
        v("glowEventName", glowEventName);
        v("alphaEventMaxValue", alphaEventMaxValue);
        v("glowSprite", glowSprite);
        v("isPlayOnStart", isPlayOnStart);
        v("isLooped", isLooped);
        v("minLoopDelay", minLoopDelay);
        v("maxLoopDelay", maxLoopDelay);
    }

    void Play(bool isLooping);
    void Stop() { ResetGlow(); }
    void ResetGlow();
    // Schedules the next pass rather than playing at once; Play is the call that starts without a
    // delay.
    void StartGlow();
    bool HasPendingReplay() const { return currentTask != nullptr; }

    void GlowAnimation_State_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* event);
    void GlowAnimation_State_Complete(engine::TrackEntry* entry);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void PlayGlowAnimation();

    // Looked up on the first play and then kept, so once it is found a later change of
    // glowAnimationName has no effect.
    const engine::Animation* cachedGlowAnimation = nullptr;
    const engine::EventData* cachedGlowEvent = nullptr;
    bool isLooping = false;
    // Held while a replay waits; the scheduled callback and ResetGlow both clear it.
    std::shared_ptr<Modules::General::SchedulerTask> currentTask;
    engine::Ref<engine::SkeletonAnimation> subscribedAnimation;
};
