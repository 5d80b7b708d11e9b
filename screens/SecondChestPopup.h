#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "screens/GUIPopup.h"

class ParticleSystemHandler;

// A further chest for a rewarded video: watching it to the end opens the
// roulette again.
class SecondChestPopup : public GUIPopup {
public:
    static constexpr const char* ShineEffectName = "FxPopupSecondChestShineIdle";

    engine::Ref<engine::UIItem> watchButton;
    engine::Ref<engine::Transform> effectParentTransform;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("watchButton", watchButton);
        v("effectParentTransform", effectParentTransform);
    }

    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void CloseButton_OnClick() override;

    void WatchButton_OnClick();
    // The rewarded video has ended: (complete, message).
    void AdFinsh(bool complete, const std::string& message);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The reward logic keeps its callback after it ran: a late second
    // completion must not open the roulette again.
    bool isRewardTaken = false;
    engine::Ref<ParticleSystemHandler> shineEffectHandler;
};
