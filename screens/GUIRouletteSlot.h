#pragma once
#include "guikit/control/GUIControl.h"
#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TweenColor.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/RouletteRewardInfo.h"
#include "progression/RouletteRewardType.h"
#include "progression/UpgradeInfo.h"
#include "screens/RouletteSlotType.h"

class ParticleSystemHandler;

// One slot of the prize wheel: the drawn reward, its picture and text, and
// the overlay that dims it when it loses.
class GUIRouletteSlot : public engine::Component {
public:
    static constexpr float UPGRADE_REWARD_SPRITE_SCALE = 0.6f;
    static constexpr float STANDARD_REWARD_SPRITE_SCALE = 0.5555f;

    engine::Ref<engine::BaseSprite> rewardSprite;
    engine::Ref<SpriteTextMesh> rewardLabel;
    engine::Ref<Modules::Legacy::Tweens::TweenColor> fadeTweenColor;
    engine::Ref<GUIControl> hideControl;
    engine::Ref<engine::Transform> effectParentTransform;
    engine::Ref<engine::SkeletonAnimation> penguinAnimation;
    engine::Ref<engine::SkeletonAnimation> emojiAnimation;

    template <class V>
    void Fields(V& v) {
        v("rewardSprite", rewardSprite);
        v("rewardLabel", rewardLabel);
        v("fadeTweenColor", fadeTweenColor);
        v("hideControl", hideControl);
        v("effectParentTransform", effectParentTransform);
        v("penguinAnimation", penguinAnimation);
        v("emojiAnimation", emojiAnimation);
    }

    RouletteRewardType rewardType = RouletteRewardType::None;
    bool isWinnerSlot = false;
    engine::Ref<UpgradeInfo> currentUpgradeInfo;
    RouletteRewardInfo currentRewardInfo;

    RouletteRewardType RewardType() const { return rewardType; }
    UpgradeInfo* CurrentUpgradeInfo() const { return currentUpgradeInfo.get(); }
    int FixedRewardValue() const { return currentRewardInfo.fixedReward; }
    engine::Transform* RewardSpriteParentTransform() const;
    // Coins shown on the slot: the amount rounded up to a hundred; -1 for no reward.
    int CoinReward();
    void SetCoinReward(int value) { coinReward = value; }
    // Gems shown on the slot: the reward's fixed amount; -1 for no reward.
    int GemReward();
    void SetGemReward(int value) { gemReward = value; }

    void InitSlot(RouletteSlotType slotType, const RouletteRewardInfo& info);
    // At "Fade_Start": a losing slot dims and drops its idle effect.
    void PrepareSlot();
    static engine::Vector3 ScaleExceptZCoordinate(engine::Vector3 vector, float scale);

private:
    void ShowMoney(int amount, const char* idleEffect);
    void ShowAnimated(engine::SkeletonAnimation* animation, const char* textKey, const char* effectName);
    void PlayIdleEffect(const char* name);

    engine::Ref<ParticleSystemHandler> effectHandler;
    int coinReward = -1;
    int gemReward = -1;
};
