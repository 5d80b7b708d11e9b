#pragma once
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "progression/RouletteRewardType.h"

// One possible reward of the wheel: its draw weight and coin multiplier
// follow the player's upgrade completeness along designer curves.
struct RouletteRewardInfo {
    RouletteRewardType type = RouletteRewardType::None;
    float startWeight = 0.0f;
    float finishWeight = 0.0f;
    engine::AnimationCurve weightCurve;
    float startRewardMultiplier = 0.0f;
    float finishRewardMultiplier = 0.0f;
    engine::AnimationCurve rewardCurve;
    int fixedReward = 0;
    std::string collectionData;
    std::string spriteName;
    // The cumulative weight once in a weight list.
    float weight = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("startWeight", startWeight);
        v("finishWeight", finishWeight);
        v("weightCurve", weightCurve);
        v("startRewardMultiplier", startRewardMultiplier);
        v("finishRewardMultiplier", finishRewardMultiplier);
        v("rewardCurve", rewardCurve);
        v("fixedReward", fixedReward);
        v("collectionData", collectionData);
        v("spriteName", spriteName);
    }

    RouletteRewardInfo() = default;
    RouletteRewardInfo(RouletteRewardType type, float startWeight, float finishWeight,
                       engine::AnimationCurve weightCurve, float startRewardMultiplier, float finishRewardMultiplier,
                       engine::AnimationCurve rewardCurve, std::string spriteName, float weight, int fixedReward)
        : type(type),
          startWeight(startWeight),
          finishWeight(finishWeight),
          weightCurve(std::move(weightCurve)),
          startRewardMultiplier(startRewardMultiplier),
          finishRewardMultiplier(finishRewardMultiplier),
          rewardCurve(std::move(rewardCurve)),
          fixedReward(fixedReward),
          spriteName(std::move(spriteName)),
          weight(weight) {}

    // At the upgrade completeness of now.
    float CalculateWeight() const;
    float RewardMultiplier() const;
    RouletteRewardInfo CopyWithWeight(float newWeight) const;
    // Negative weights are refused with an error.
    void ChangeWeight(float newWeight);
    static RouletteRewardInfo Empty() { return RouletteRewardInfo{}; }
};
