/*
 * Blends a reward's start and finish settings along its curves at the player's upgrade
 * completeness, which counts as 0 while no UpgradeManager exists.
 */
#include "progression/RouletteRewardInfo.h"

#include "framework/CustomDebug.h"
#include "progression/UpgradeManager.h"

namespace {
float Completeness() {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    return upgrades ? upgrades->UpgradesCompletnessFactor() : 0.0f;
}
}  // namespace

// The curve's value is the blend factor: start 10, finish 4 and a curve value of 0.5 give 10 + (4
// - 10) * 0.5 = 7.
float RouletteRewardInfo::CalculateWeight() const {
    return startWeight + (finishWeight - startWeight) * weightCurve.Evaluate(Completeness());
}

float RouletteRewardInfo::RewardMultiplier() const {
    return startRewardMultiplier +
           (finishRewardMultiplier - startRewardMultiplier) * rewardCurve.Evaluate(Completeness());
}

RouletteRewardInfo RouletteRewardInfo::CopyWithWeight(float newWeight) const {
    RouletteRewardInfo copy = *this;
    copy.weight = newWeight;
    copy.collectionData.clear();
    return copy;
}

void RouletteRewardInfo::ChangeWeight(float newWeight) {
    // NaN fails this test as well, so the old weight stays.
    if (newWeight >= 0.0f) {
        weight = newWeight;
    } else {
        CustomDebug::LogError("Error weight calculating!");
    }
}
