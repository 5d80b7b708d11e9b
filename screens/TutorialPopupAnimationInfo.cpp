#include "screens/TutorialPopupAnimationInfo.h"

#include "platform/core/StaticState.h"

engine::Event<TutorialType>& TutorialPopupAnimationInfo::OnAnimationCycleEnded() {
    static engine::Event<TutorialType> e;
    static engine::StaticReset reset{"TutorialPopupAnimationInfo", [] { e.Clear(); }};
    return e;
}
