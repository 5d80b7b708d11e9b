#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "progression/RouletteRewardInfo.h"
#include "progression/RouletteRewardType.h"
#include "progression/UpgradeInfo.h"

// One slot of the prize wheel. Only the prize it carries so far; its look
// comes with the roulette screen.
class GUIRouletteSlot : public engine::Component {
public:
    RouletteRewardType rewardType = RouletteRewardType::None;
    bool isWinnerSlot = false;
    engine::Ref<UpgradeInfo> currentUpgradeInfo;
    RouletteRewardInfo currentRewardInfo;

    RouletteRewardType RewardType() const { return rewardType; }
    UpgradeInfo* CurrentUpgradeInfo() const { return currentUpgradeInfo.get(); }
    int FixedRewardValue() const { return currentRewardInfo.fixedReward; }
};
