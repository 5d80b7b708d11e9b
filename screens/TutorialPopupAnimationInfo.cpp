/*
 * Steps through a list of skeleton animations endlessly and reports the first full pass. OnEnable
 * subscribes to the skeleton's Complete event, Show starts the first name, and each matching
 * completion plays the next one.
 */
#include "screens/TutorialPopupAnimationInfo.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TutorialPopupAnimationInfo);

engine::Event<TutorialType>& TutorialPopupAnimationInfo::OnAnimationCycleEnded() {
    static engine::Event<TutorialType> e;
    // The event is shared by all instances and outlives them, so a registered reset clears its
    // listeners.
    static engine::StaticReset reset{"TutorialPopupAnimationInfo", [] { e.Clear(); }};
    return e;
}

void TutorialPopupAnimationInfo::OnEnable() {
    if (skeletonAnimation && skeletonAnimation->Initialize() && skeletonAnimation->state()) {
        skeletonAnimation->state()->Complete += {this, &TutorialPopupAnimationInfo::SkeletonAnimation_State_Complete};
        // Remembers which skeleton was subscribed, so OnDisable detaches from that one even if
        // skeletonAnimation has since been reassigned.
        subscribedAnimation = skeletonAnimation;
    }
}

void TutorialPopupAnimationInfo::OnDisable() {
    if (subscribedAnimation && subscribedAnimation->state()) {
        subscribedAnimation->state()->Complete -= {this, &TutorialPopupAnimationInfo::SkeletonAnimation_State_Complete};
    }
    subscribedAnimation = nullptr;
}

void TutorialPopupAnimationInfo::PlayCurrent() {
    if (skeletonAnimation && skeletonAnimation->state()) {
        // Looping is off because the Complete handler restarts the list, even a list of one name.
        skeletonAnimation->state()->SetAnimation(0, currentAnimationName, false);
    }
}

void TutorialPopupAnimationInfo::Show(engine::Action<> finished) {
    isShowCycleMoreThanOneTime = false;
    if (!animationsNames.empty()) {
        currentAnimationIndex = 0;
        currentAnimationName = animationsNames.front();
        PlayCurrent();
    }
    finishedDelegate = std::move(finished);
}

void TutorialPopupAnimationInfo::SkeletonAnimation_State_Complete(engine::TrackEntry* trackEntry) {
    // Completions of any other animation are ignored, as they would advance the index too early.
    if (!trackEntry || !trackEntry->animation() || trackEntry->animation()->name() != currentAnimationName) return;
    if (animationsNames.empty()) return;
    ++currentAnimationIndex;
    bool isCycleEnded = false;
    // With two names, the first completion moves the index from 0 to 1; the second reaches 2,
    // wraps to 0 and ends the cycle.
    if (currentAnimationIndex >= static_cast<int>(animationsNames.size())) {
        currentAnimationIndex = 0;
        if (!isShowCycleMoreThanOneTime && finishedDelegate) {
            isShowCycleMoreThanOneTime = true;
            isCycleEnded = true;
        }
    }
    currentAnimationName = animationsNames[static_cast<std::size_t>(currentAnimationIndex)];
    PlayCurrent();
    if (isCycleEnded) {
        // A local copy, since the action may call Show and replace finishedDelegate while it runs.
        const engine::Action<> finished = finishedDelegate;
        finished();
        OnAnimationCycleEnded().Invoke(tutorialType);
    }
}
