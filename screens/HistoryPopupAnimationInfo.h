#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class ParticleSystemHandler;

namespace engine {
class SkeletonEvent;
class TrackEntry;
}  // namespace engine

// One animated part of a story: which of its animations plays in which
// frame, and the sounds and effects its animation events start.
class HistoryPopupAnimationInfo : public engine::Component {
public:
    enum class FxType : int { Heart = 0, Shine = 1, ResultHearts = 2 };

    struct AnimationInfo {
        std::string animationName;
        int frameNumber = 0;

        template <class V>
        void Fields(V& v) {
            v("animationName", animationName);
            v("frameNumber", frameNumber);
        }
    };

    struct FxEventInfo {
        FxType type = FxType::Heart;
        engine::Ref<engine::Transform> effectParentTransform;
        std::string eventName;

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("effectParentTransform", effectParentTransform);
            v("eventName", eventName);
        }
    };

    struct SoundEventInfo {
        std::string eventName;
        std::string soundName;

        template <class V>
        void Fields(V& v) {
            v("eventName", eventName);
            v("soundName", soundName);
        }
    };

    engine::Ref<engine::SkeletonAnimation> historyAnimation;
    std::vector<AnimationInfo> animationsInfos;
    std::vector<FxEventInfo> fxEventsInfos;
    std::vector<SoundEventInfo> soundEventsInfos;
    bool isBackgroundAnimation = false;
    std::vector<int> backgroundAnimationExcludedFrames;
    std::string backgroundEffectName;
    engine::Ref<engine::Transform> backgroundEffectParentTransform;

    template <class V>
    void Fields(V& v) {
        v("historyAnimation", historyAnimation);
        v("animationsInfos", animationsInfos);
        v("fxEventsInfos", fxEventsInfos);
        v("soundEventsInfos", soundEventsInfos);
        v("isBackgroundAnimation", isBackgroundAnimation);
        v("backgroundAnimationExcludedFrames", backgroundAnimationExcludedFrames);
        v("backgroundEffectName", backgroundEffectName);
        v("backgroundEffectParentTransform", backgroundEffectParentTransform);
    }

    // The frame number of the animation that completed.
    static engine::Event<int>& OnAnimationComplete();
    // The effect of a type; empty for any other value.
    static const char* EffectName(FxType type);

    // Starts this part's animation of the frame; false when it has none.
    bool TryPlayAnimationByFrame(int frameNumber);

    void HistoryAnimation_Complete(engine::TrackEntry* entry);
    void HistoryAnimation_Event(engine::TrackEntry* entry, const engine::SkeletonEvent* e);

    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayBackgroundEffect(int frameNumber);

    engine::Ref<ParticleSystemHandler> backgroundParticleSystemHandler;
    // The frame this part last started: a part may reuse one animation in
    // two frames, so the animation's name does not tell which one ended.
    int playingFrame = 0;
};

inline std::span<const engine::EnumEntry<HistoryPopupAnimationInfo::FxType>> EnumNames(
    HistoryPopupAnimationInfo::FxType) {
    using F = HistoryPopupAnimationInfo::FxType;
    static constexpr engine::EnumEntry<F> names[] = {
        {F::Heart, "Heart"}, {F::Shine, "Shine"}, {F::ResultHearts, "ResultHearts"}};
    return names;
}
