/*
 * Asks for animations by enum type, while the skeleton knows them by name, so the class keeps
 * tables that translate between the two. The serialised settings lists pair types with names, two
 * private maps pair the same types with the skeleton's own objects, and the lookup methods go in
 * both directions. Requests come in through SetAnimation, AddAnimation and PlayRandomFlyAnimation;
 * the skeleton's answers arrive at the private track callbacks. What the rest of the game should
 * hear leaves through static events, which belong to the class and not to one instance.
 */
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "flight/CharacterAnimationCache.h"
#include "flight/FlyingCharacterAnimationType.h"
#include "flight/FlyingCharacterState.h"
#include "platform/core/Event.h"

class FlyingCharacter;

// The penguin's animation cache: the penguin asks it for every animation
// change; it runs the idle loop with weighted special idles, the result
// animations and turns the skeleton's callbacks into game events.
class FlyingCharacterAnimationCache : public CharacterAnimationCache {
public:
    // One row of the table that ties an animation type to the name the skeleton data uses, so
    // callers never need to spell names themselves.
    struct FlyingCharacterAnimationSettings {
        FlyingCharacterAnimationType animationType = FlyingCharacterAnimationType::None;
        std::string animationName;

        // The visitor gets each member by its key and as an lvalue, so one function can serve both
        // reading and writing. The key strings are the data's field names: renaming one cuts it
        // off from data stored under the old key.
        template <class V>
        void Fields(V& v) {
            v("animationType", animationType);
            v("animationName", animationName);
        }
    };
    // The same kind of row as for animations, but for events placed inside them; the two use
    // separate enums, so their types cannot be mixed up.
    struct FlyingCharacterAnimationEventSettings {
        FlyingCharacterAnimationEventType animationEventType = FlyingCharacterAnimationEventType::None;
        std::string animationEventName;

        template <class V>
        void Fields(V& v) {
            v("animationEventType", animationEventType);
            v("animationEventName", animationEventName);
        }
    };
    // A candidate for the weighted choice in CalculateNextAnimation, which takes a list of these
    // and a type to leave out.
    struct FlyingCharacterAnimationInfo {
        FlyingCharacterAnimationType animationType = FlyingCharacterAnimationType::None;
        float weight = 0.0f;

        template <class V>
        void Fields(V& v) {
            v("animationType", animationType);
            v("weight", weight);
        }
    };

    // The accessors are static, so a listener can subscribe without holding a penguin. The events
    // below carry at most a flag or a type, never the sender, so a listener cannot tell from the
    // arguments which cache raised one.
    static engine::Event<bool>& OnSexyAnimationStateChanged();
    static engine::Event<bool>& OnFlyStarAnimationStateChanged();
    static engine::Event<>& OnSkeletonAnimationEnd();
    static engine::Event<>& OnWhackAnimationEnd();
    static engine::Event<>& OnCrapStarted();
    static engine::Event<>& OnFarted();
    static engine::Event<>& OnFatalitySharkJump();
    static engine::Event<>& OnEggReady();
    static engine::Event<>& OnRainbowStarted();
    static engine::Event<>& OnRainbowEnded();
    static engine::Event<>& OnFlagCastellannEnterEnded();
    static engine::Event<>& OnHeartsStart();
    static engine::Event<>& OnTearsStart();
    static engine::Event<>& OnDescentFromFlagEnded();
    static engine::Event<FlyingCharacterAnimationType>& OnSynchronizedAnimationStart();

    std::vector<FlyingCharacterAnimationSettings> animationsSettings;
    std::vector<FlyingCharacterAnimationEventSettings> animationsEventSettings;
    std::vector<FlyingCharacterAnimationInfo> idleAnimationsInfos;
    std::vector<FlyingCharacterAnimationType> excludedResultAnimationsTypes;
    int startIdleAnimationsCounter = 3;
    int endIdleAnimationsCounter = 3;
    float resultAnimationsChance = 0.2f;
    float flyAssAnimationsChance = 0.15f;

    template <class V>
    void Fields(V& v) {
        // Hands the base class's members to the same visitor; without this call they would be
        // missing from whatever the visitor reads or writes.
        BaseFields(v);
        v("animationsSettings", animationsSettings);
        v("animationsEventSettings", animationsEventSettings);
        v("idleAnimationsInfos", idleAnimationsInfos);
        v("excludedResultAnimationsTypes", excludedResultAnimationsTypes);
        v("startIdleAnimationsCounter", startIdleAnimationsCounter);
        v("endIdleAnimationsCounter", endIdleAnimationsCounter);
        v("resultAnimationsChance", resultAnimationsChance);
        v("flyAssAnimationsChance", flyAssAnimationsChance);
    }

    // Contact code uses this for the clip that must take over and AddAnimation for those that
    // follow it, as in PlayStoneStick, where only the last clip loops.
    void SetAnimation(FlyingCharacterAnimationType type, bool isLooped);
    void AddAnimation(FlyingCharacterAnimationType type, bool isLooped, float delay);
    // After a bounce the contact code passes false for the first flag, and for the second whether
    // the vertical speed is above minYVelocityForSpecialAnimation.
    void PlayRandomFlyAnimation(bool isAnimationAdded, bool isAllAnimationsAvailable);
    // Runs the skeleton's update at once, so a change shows this frame.
    void UpdateCharacterAnimation();
    // Not const, unlike TypeByAnimationEvent, so the Cached accessors built on it cannot be const
    // either.
    const engine::Animation* AnimationByType(FlyingCharacterAnimationType type);
    FlyingCharacterAnimationType TypeByAnimation(const engine::Animation* animation);
    const engine::EventData* AnimationEventByType(FlyingCharacterAnimationEventType type);
    FlyingCharacterAnimationEventType TypeByAnimationEvent(const engine::EventData* eventData) const;
    bool IsFartAnimationAvailable();
    std::string SkinAnimationName() const;
    // The name of the animation on track 0, or empty.
    std::string CurrentAnimationName() const;
    // Returns a reference to the member, so it is valid only as long as this cache lives.
    const std::vector<std::string>& SpecialDeadAnimations() const { return specialDeadAnimations; }
    // Despite the name there is no separate field behind this or the next three accessors: each
    // call goes through AnimationByType with a fixed type.
    const engine::Animation* CachedFlyAssAnimation() { return AnimationByType(FlyingCharacterAnimationType::FlyAss); }
    const engine::Animation* CachedFlyAssSwayAnimation() {
        return AnimationByType(FlyingCharacterAnimationType::FlyAssSway);
    }
    const engine::Animation* CachedAbilityAssAnimation() {
        return AnimationByType(FlyingCharacterAnimationType::AbilityAss);
    }
    const engine::Animation* CachedUpgradeJoyAnimation() {
        return AnimationByType(FlyingCharacterAnimationType::UpgradeJoy);
    }
    // The weighted special idle, without the given type.
    FlyingCharacterAnimationType CalculateNextAnimation(
        const std::vector<FlyingCharacterAnimationInfo>& animationsInfos,
        FlyingCharacterAnimationType excludedAnimationType);

    int IdleAnimationsCounter() const { return idleAnimationsCounter; }
    int CurrentIdleAnimationCounter() const { return currentIdleAnimationCounter; }
    bool CanShowHappyAnimation() const { return canShowHappyAnimation; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    // Overrides the base class's handler, while the Start, End and Event handlers below are this
    // class's own.
    void CharacterAnimation_State_Complete(engine::TrackEntry* entry) override;

private:
    void CharacterAnimation_State_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* event);
    void CharacterAnimation_State_Start(engine::TrackEntry* entry);
    void CharacterAnimation_State_End(engine::TrackEntry* entry);
    void FlyingCharacter_OnStateChanged(FlyingCharacter* character, FlyingCharacterState state);
    void Level_OnBestScoreLineReached();
    FlyingCharacterAnimationType CurrentType();
    FlyingCharacterAnimationType RandomAssFlyAnimation() const;
    void StartIdle();

    // Raw pointers: the maps do not own the animations or events and cannot keep them alive. Both
    // enums share one hasher.
    std::unordered_map<FlyingCharacterAnimationType, const engine::Animation*, AnimationTypeHash> animations;
    std::unordered_map<FlyingCharacterAnimationEventType, const engine::EventData*, AnimationTypeHash> animationEvents;
    std::vector<FlyingCharacterAnimationType> allFlyAnimations;
    std::vector<FlyingCharacterAnimationType> specialFlyAnimations;
    std::vector<FlyingCharacterAnimationType> assFlyAnimations;
    std::vector<std::string> specialDeadAnimations;
    std::vector<FlyingCharacterAnimationType> specialRisingAnimations;
    std::vector<FlyingCharacterAnimationType> specialIdleAnimations;
    // Reused by the weighted choice.
    std::vector<FlyingCharacterAnimationInfo> workingInfos;
    float weightsSum = 0.0f;
    int idleAnimationsCounter = 0;
    int currentIdleAnimationCounter = 0;
    FlyingCharacterAnimationType lastSpecialIdleAnimationType = FlyingCharacterAnimationType::None;
    bool canShowHappyAnimation = false;
    FlyingCharacterState currentFlyingCharacterState = FlyingCharacterState::None;
    bool isSubscribed = false;
};
