#pragma once
#include <string>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "progression/TutorialType.h"

namespace engine {
class TrackEntry;
}

// One obstacle kind's animation list in the tutorial popup: the names play
// one after the other in a loop, and the first full cycle is reported once.
class TutorialPopupAnimationInfo : public engine::Component {
public:
    TutorialType tutorialType = TutorialType::None;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::vector<std::string> animationsNames;

    template <class V>
    void Fields(V& v) {
        v("tutorialType", tutorialType);
        v("skeletonAnimation", skeletonAnimation);
        v("animationsNames", animationsNames);
    }

    // Once, after the list's first full cycle.
    static engine::Event<TutorialType>& OnAnimationCycleEnded();

    TutorialType Type() const { return tutorialType; }
    void Show(engine::Action<> finishedDelegate);
    void SkeletonAnimation_State_Complete(engine::TrackEntry* trackEntry);

    int CurrentAnimationIndex() const { return currentAnimationIndex; }
    const std::string& CurrentAnimationName() const { return currentAnimationName; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayCurrent();

    engine::Action<> finishedDelegate;
    int currentAnimationIndex = 0;
    std::string currentAnimationName;
    bool isShowCycleMoreThanOneTime = false;
    engine::Ref<engine::SkeletonAnimation> subscribedAnimation;
};
