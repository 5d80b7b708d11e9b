#pragma once
#include "platform/core/Event.h"
#include "progression/TutorialType.h"

// The tutorial popup's animation list. Only its end-of-cycle event so far.
class TutorialPopupAnimationInfo {
public:
    // Once, after the list's first full cycle.
    static engine::Event<TutorialType>& OnAnimationCycleEnded();
};
