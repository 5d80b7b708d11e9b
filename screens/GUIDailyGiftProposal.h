#pragma once
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "screens/GUIProposal.h"

class ParticleSystemHandler;

// The daily gift offer: a shining view whose button opens the gift calendar
// over the stacked current screen.
class GUIDailyGiftProposal : public GUIProposal {
public:
    static constexpr const char* ShineEffectName = "FxMenuScreenGiftShine";

    engine::Ref<engine::Transform> effectParentTransform;

    template <class V>
    void Fields(V& v) {
        GUIProposal::Fields(v);
        v("effectParentTransform", effectParentTransform);
    }

    void Start() override;
    void ProposalMainButton_OnClick() override;

    ParticleSystemHandler* ShineEffect() const { return shineEffect.get(); }

private:
    engine::Ref<ParticleSystemHandler> shineEffect;
};
