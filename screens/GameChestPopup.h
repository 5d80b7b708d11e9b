#pragma once
#include <string>

#include "guikit/text/SpriteTextMesh.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "screens/GUIPopup.h"

class ParticleSystemHandler;

// The chest picked up during a run: free for the first runs, then for gems.
// Taking it replaces the results with the roulette; closing gives it up.
class GameChestPopup : public GUIPopup {
public:
    static constexpr const char* ShineEffectName = "FxGameChestPopupShineIdle";

    engine::Ref<engine::Transform> closeButtonTransform;
    float closeButtonAppearDelay = 0.0f;
    engine::Ref<engine::UIItem> claimButton;
    engine::Ref<engine::UIItem> claimGemsButton;
    engine::Ref<SpriteTextMesh> claimGemsLabel;
    engine::Ref<engine::SkeletonAnimation> chestAnimation;
    std::string idleAnimationName;
    engine::Ref<engine::Transform> gemsEffectParentTransform;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("closeButtonTransform", closeButtonTransform);
        v("closeButtonAppearDelay", closeButtonAppearDelay);
        v("claimButton", claimButton);
        v("claimGemsButton", claimGemsButton);
        v("claimGemsLabel", claimGemsLabel);
        v("chestAnimation", chestAnimation);
        v("idleAnimationName", idleAnimationName);
        v("gemsEffectParentTransform", gemsEffectParentTransform);
    }

    using GUIPopup::Hide;
    using GUIPopup::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void CloseButton_OnClick() override;

    void ClaimChest();
    void ClaimButton_OnClick();
    void ClaimGemsButton_OnClick();

    void OnEnable() override;
    void OnDisable() override;

    bool IsFreeChest() const { return isFreeChest; }
    int GemsReward() const { return gemsReward; }

private:
    bool isFreeChest = false;
    int gemsReward = 0;
    // One claim per show: a second tap while the popup hides must not pay twice.
    bool isClaimed = false;
    engine::Ref<ParticleSystemHandler> shineEffectHandler;
};
