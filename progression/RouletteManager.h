#pragma once
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "progression/RouletteRewardInfo.h"
#include "progression/RouletteRewardType.h"

class GUIRouletteSlot;
class UpgradeInfo;

// The prize wheel's rewards: draws by cumulative weight, the coin and gem
// amounts, and the grant of the winning slot. Nothing of it is stored.
class RouletteManager : public SingletonBehaviour<RouletteManager> {
public:
    std::vector<RouletteRewardInfo> commonRewards;
    std::vector<RouletteRewardInfo> fakeRewards;
    float fakeItemChance = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("commonRewards", commonRewards);
        v("fakeRewards", fakeRewards);
        v("fakeItemChance", fakeItemChance);
    }

    void OnEnable() override;
    void OnDisable() override;

    const std::vector<RouletteRewardInfo>& CommonWeightsInfo();
    // Rebuilds the cumulative common reward weights.
    void RecalculateWeights();
    // A reward of another type than the previous slot's (None: any).
    RouletteRewardInfo GenerateCommonReward(RouletteRewardType previousType);
    RouletteRewardInfo GenerateFakeReward();
    int CoinsRewardByType(RouletteRewardType type);
    int GemsRewardByType(RouletteRewardType type) const;
    float RewardCoinsSmall() { return RewardCoins(RouletteRewardType::CoinsSmall, coinsSmallMultiplier); }
    float RewardCoinsMedium() { return RewardCoins(RouletteRewardType::CoinsMedium, coinsMediumMultiplier); }
    float RewardCoinsLarge() { return RewardCoins(RouletteRewardType::CoinsLarge, coinsLargeMultiplier); }
    float RewardJackpoint() { return RewardCoins(RouletteRewardType::CoinsJackpot, coinsJackpotMultiplier); }
    void OpenReward(GUIRouletteSlot* winnerSlot);
    float FakeItemChance() const { return fakeItemChance; }

    void UpgradeInfo_OnUpgrade(UpgradeInfo* info);
    // The developer overlay: show and hide the roulette screen.
    void CustomGUI_OnDebugGUI();

private:
    void GenerateCommonRewardWeights();
    void GenerateFakeRewardWeights();
    // The first entry whose cumulative weight reaches r in [0, total];
    // entries of no weight of their own never win.
    static const RouletteRewardInfo* Pick(const std::vector<RouletteRewardInfo>& list, float total);
    float RewardCoins(RouletteRewardType type, float& cachedMultiplier);

    std::vector<RouletteRewardInfo> commonWeightsInfo;
    std::vector<RouletteRewardInfo> fakeWeightsInfo;
    std::vector<RouletteRewardInfo> candidates;
    bool isCommonBuilt = false;
    bool isFakeBuilt = false;
    float summedCommonWeights = 0.0f;
    float summedFakeWeights = 0.0f;
    float coinsSmallMultiplier = -1.0f;
    float coinsMediumMultiplier = -1.0f;
    float coinsLargeMultiplier = -1.0f;
    float coinsJackpotMultiplier = -1.0f;
};
