/*
 * Declares a chest component that is set up through Fields and then led by the events of its own
 * animation. OnEnable caches those events and subscribes ChestAnimation_Event, which picks the
 * reaction to each; OnDisable unsubscribes it.
 */
#pragma once
#include "monetization/VibrationType.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

class ParticleSystemHandler;

namespace engine {
class EventData;
class SkeletonEvent;
class TrackEntry;
}  // namespace engine

// A chest of the popups that comes in, hops and opens with its effects by
// itself (the code that owns it sets "open").
class GUIChest : public engine::Component {
public:
    // The first three constants name animations and the others name events inside them; all must
    // match the skeleton's own strings exactly.
    static constexpr const char* ANIMATION_APPEAR = "appear";
    static constexpr const char* ANIMATION_JUMP = "jump";
    static constexpr const char* ANIMATION_OPEN = "open";
    static constexpr const char* ANIMATION_SPAWN_END = "Appear_End";
    static constexpr const char* ANIMATION_OPEN_START = "Open_Start";
    static constexpr const char* ANIMATION_OPEN_END = "Open_End";
    static constexpr const char* ANIMATION_UNLOCK_END = "Center_Unlock_End";
    static constexpr const char* ANIMATION_JUMP_END = "Jump_End";

    engine::Ref<engine::SkeletonAnimation> chestAnimation;
    // Unscaled local position; OnEnable multiplies it by the GUI multiplier before applying it.
    engine::Vector3 chestAnimationPosition;
    engine::Ref<engine::Transform> effectIdleTransform;
    // Wait between the end of the appear animation and the start of the jump.
    float jumpAnimationDelay = 1.0f;
    VibrationType jumpEndVibrationType = VibrationType::None;
    // Can be cleared until the jump delay has run out.
    bool isChestJumpAvailable = true;

    template <class V>
    void Fields(V& v) {
        v("chestAnimation", chestAnimation);
        v("chestAnimationPosition", chestAnimationPosition);
        v("effectIdleTransform", effectIdleTransform);
        v("jumpAnimationDelay", jumpAnimationDelay);
        v("jumpEndVibrationType", jumpEndVibrationType);
        v("isChestJumpAvailable", isChestJumpAvailable);
    }

    // The open animation's "Open_End".
    static engine::Event<>& OnOpenEnd();

    void ChestAnimation_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* e);

    void OnEnable() override;
    void OnDisable() override;

private:
    void CacheEvents();

    // These point into the skeleton's data and are not owned here; they stay null until
    // CacheEvents succeeds.
    const engine::EventData* appearEndEvent = nullptr;
    const engine::EventData* openStartEvent = nullptr;
    const engine::EventData* openEndEvent = nullptr;
    const engine::EventData* unlockEndEvent = nullptr;
    const engine::EventData* jumpEndEvent = nullptr;
    bool isEventsCached = false;
    // Null until the first jump ends, then reused.
    engine::Ref<ParticleSystemHandler> jumpEffectHandler;
};
