/*
 * Declares the component that drives the bear's animations and turns skeleton events and finished
 * animations into reports. Settings filled through Fields map types to animation names and name
 * the skeleton events; the private NamedEvent members point at those names and cache what they
 * resolve to. Callers start animations through SetAnimation, AddAnimation or StartIdleAnimations
 * and listen to the public events for the moments that matter. The effect handlers are held
 * between enable and disable, so their getters can return null.
 */
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "flight/BeatingCharacterAnimationType.h"
#include "flight/CharacterAnimationCache.h"
#include "flight/FlyingCharacterAnimationType.h"
#include "flight/LevelState.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

class ParticleSystemHandler;

// The bear's animation cache: idles with their sounds, the strike chain, the
// whack-a-mole shots, the skeleton events reported to the bear, the bat's
// skin and the lightning of subscription bats.
class BeatingCharacterAnimationCache : public CharacterAnimationCache {
public:
    // One row of the table that ties a type to a skeleton animation name.
    struct BeatingCharacterAnimationSettings {
        BeatingCharacterAnimationType animationType = BeatingCharacterAnimationType::None;
        std::string animationName;

        // The string keys are independent of the member names: renaming a member leaves the data
        // readable, changing a key does not.
        template <class V>
        void Fields(V& v) {
            v("animationType", animationType);
            v("animationName", animationName);
        }
    };

    // Reports to the bear.
    engine::Event<> OnBeat;
    // Raised when BitShot or BitFirstShot has completed, not by a skeleton event.
    engine::Event<> OnShot;
    engine::Event<> OnWhack;
    // Raised when BitBackIdle completes, whereas OnWhack comes from a skeleton event inside an
    // animation.
    engine::Event<> OnWhackIdle;
    engine::Event<> OnJoy;
    engine::Event<> OnStrike;

    // Both lookups, by type and by animation, use this table together with the animations map.
    std::vector<BeatingCharacterAnimationSettings> animationsSettings;
    // An event name left empty switches its reaction off, because IsEvent never matches it.
    std::string beatEventName;
    std::string whackEventName;
    std::string joyEventName;
    std::string strikeEventName;
    std::string batAppearEventName;
    std::string batHideEventName;
    std::string batSnowAppearEventName;
    std::string batSnowHideEventName;
    std::string batStrikeAppearEventName;
    std::string batStrikeHideEventName;
    std::string poopSitEventName;
    // Parents for the effects, which are created in local space at offset zero and so sit on these
    // transforms.
    engine::Ref<engine::Transform> poopEffectParentTransform;
    engine::Ref<engine::Transform> epicBatEffectParentTransform;
    engine::Ref<engine::Transform> epicBatSnowEffectParentTransform;
    engine::Ref<engine::Transform> epicBatStrikeEffectParentTransform;
    // How many Idle passes complete before a special idle. At 1 a special follows each pass; 0 or
    // less acts the same, since the count is raised before it is compared.
    int idleAnimationsCounter = 3;

    template <class V>
    void Fields(V& v) {
        // The base class's own fields come first, then the ones declared here.
        BaseFields(v);
        v("animationsSettings", animationsSettings);
        v("beatEventName", beatEventName);
        v("whackEventName", whackEventName);
        v("joyEventName", joyEventName);
        v("strikeEventName", strikeEventName);
        v("batAppearEventName", batAppearEventName);
        v("batHideEventName", batHideEventName);
        v("batSnowAppearEventName", batSnowAppearEventName);
        v("batSnowHideEventName", batSnowHideEventName);
        v("batStrikeAppearEventName", batStrikeAppearEventName);
        v("batStrikeHideEventName", batStrikeHideEventName);
        v("poopSitEventName", poopSitEventName);
        v("poopEffectParentTransform", poopEffectParentTransform);
        v("epicBatEffectParentTransform", epicBatEffectParentTransform);
        v("epicBatSnowEffectParentTransform", epicBatSnowEffectParentTransform);
        v("epicBatStrikeEffectParentTransform", epicBatStrikeEffectParentTransform);
        v("idleAnimationsCounter", idleAnimationsCounter);
    }

    void SetAnimation(BeatingCharacterAnimationType type, bool isLooped);
    void AddAnimation(BeatingCharacterAnimationType type, bool isLooped, float delay);
    void StartIdleAnimations();
    const engine::Animation* AnimationByType(BeatingCharacterAnimationType type);
    BeatingCharacterAnimationType TypeByAnimation(const engine::Animation* animation);
    // Zero when BitAim has no animation, so callers need no null check.
    float AimAnimationDuration();
    const engine::Animation* CachedUpgradeJoyAnimation();
    // The name of the animation on track 0, or empty.
    std::string CurrentAnimationName() const;

    bool IsIdleAnimationsSoundsAvailable() const { return isIdleAnimationsSoundsAvailable; }
    int CurrentIdleAnimationCounter() const { return currentIdleAnimationCounter; }
    BeatingCharacterAnimationType LastSpecialIdleAnimationType() const { return lastSpecialIdleAnimationType; }
    // The three bat getters return null unless a subscription bat is current and its effects are
    // held.
    ParticleSystemHandler* EpicBatEffectHandler() const { return epicBatEffectHandler.get(); }
    ParticleSystemHandler* EpicBatSnowEffectHandler() const { return epicBatSnowEffectHandler.get(); }
    ParticleSystemHandler* EpicBatFrontEffectHandler() const { return epicBatFrontEffectHandler.get(); }
    // Null until the first poop event, and again after a disable.
    ParticleSystemHandler* PoopSitEffectHandler() const { return poopSitEffectHandler.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    void CharacterAnimation_State_Complete(engine::TrackEntry* entry) override;

private:
    // A skeleton event name with its data, looked up again while not found.
    struct NamedEvent {
        const std::string* name = nullptr;
        const engine::EventData* data = nullptr;
    };

    void CharacterAnimation_State_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* event);
    void Level_OnLevelStateChanged(LevelState state, engine::Vector3 position);
    void BitManager_OnBitChanged();
    void FlyingCharacterAnimationCache_OnSynchronizedAnimationStart(FlyingCharacterAnimationType type);
    void UpdateSkin();
    void UpdateBatEffect();
    void ReleaseEffects();
    bool IsEvent(const engine::SkeletonEvent* event, NamedEvent& named);

    // Passed with the settings table to the lookup helpers; the enum key is hashed by
    // AnimationTypeHash.
    std::unordered_map<BeatingCharacterAnimationType, const engine::Animation*, AnimationTypeHash> animations;
    // Each entry points at a string inside this same object, so the names may be filled in after
    // construction and are read at the first lookup. A memberwise copy would keep pointing at the
    // names of its source.
    NamedEvent beatEvent{&beatEventName};
    NamedEvent whackEvent{&whackEventName};
    NamedEvent joyEvent{&joyEventName};
    NamedEvent strikeEvent{&strikeEventName};
    NamedEvent batAppearEvent{&batAppearEventName};
    NamedEvent batHideEvent{&batHideEventName};
    NamedEvent batSnowAppearEvent{&batSnowAppearEventName};
    NamedEvent batSnowHideEvent{&batSnowHideEventName};
    NamedEvent batStrikeAppearEvent{&batStrikeAppearEventName};
    NamedEvent batStrikeHideEvent{&batStrikeHideEventName};
    NamedEvent poopSitEvent{&poopSitEventName};
    // Both lists are filled in Start. While they are empty, finishing a special idle or a strike
    // leads nowhere and Idle just keeps looping.
    std::vector<BeatingCharacterAnimationType> specialIdleAnimations;
    std::vector<BeatingCharacterAnimationType> specialBeatingAnimations;
    // Idle passes completed since StartIdleAnimations, not to be confused with the limit
    // idleAnimationsCounter.
    int currentIdleAnimationCounter = 0;
    BeatingCharacterAnimationType lastSpecialIdleAnimationType = BeatingCharacterAnimationType::None;
    bool isIdleAnimationsSoundsAvailable = true;
    // Stays true through later disables, which is how OnEnable knows it has to take the bat
    // effects again.
    bool isStarted = false;
    // Keeps subscribing and unsubscribing paired when enable or disable is called twice.
    bool isSubscribed = false;
    // Held for the current bat and returned to the pool on a bat change or a disable.
    engine::Ref<ParticleSystemHandler> epicBatEffectHandler;
    engine::Ref<ParticleSystemHandler> epicBatSnowEffectHandler;
    engine::Ref<ParticleSystemHandler> epicBatFrontEffectHandler;
    engine::Ref<ParticleSystemHandler> poopSitEffectHandler;
};
