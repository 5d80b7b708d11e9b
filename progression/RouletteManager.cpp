/*
 * Draws roulette rewards by weight and pays them out. The reward lists are turned into tables of
 * running totals, a draw picks a point along the total, and the slot that won is later passed to
 * OpenReward. Common rewards depend on upgrade progress, so their table is rebuilt after an
 * upgrade, while the fake table is built on first use. Coin amounts follow the average upgrade
 * price and gem amounts are fixed in the list.
 */
#include "progression/RouletteManager.h"

#include <cmath>

#include "framework/CustomDebug.h"
#include "framework/CustomGUI.h"
#include "platform/core/Random.h"
#include "platform/gui/GUI.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/CommonUtility.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIRouletteSlot.h"
#include "screens/GUIScreenManager.h"

ENGINE_REGISTER_COMPONENT(RouletteManager);

// Each subscription here has its match in OnDisable. Keep them paired, or a disabled manager goes
// on receiving events.
void RouletteManager::OnEnable() {
    UpgradeInfo::OnUpgrade() += {this, &RouletteManager::UpgradeInfo_OnUpgrade};
    CustomGUI::OnDebugGUI() += {this, &RouletteManager::CustomGUI_OnDebugGUI};
}

void RouletteManager::OnDisable() {
    UpgradeInfo::OnUpgrade() -= {this, &RouletteManager::UpgradeInfo_OnUpgrade};
    CustomGUI::OnDebugGUI() -= {this, &RouletteManager::CustomGUI_OnDebugGUI};
}

// An upgrade may be the one that completes them all, which takes the Upgrade rewards out of the
// table.
void RouletteManager::UpgradeInfo_OnUpgrade(UpgradeInfo*) { GenerateCommonRewardWeights(); }

// [SECTION] Weights

void RouletteManager::GenerateCommonRewardWeights() {
    // Stores running totals instead of single weights. Weights 2, 3 and 5 become 2, 5 and 10, and
    // the sum is 10.
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    const bool allCompleted = upgrades && upgrades->IsAllUpgradesCompleted();
    commonWeightsInfo.clear();
    float total = 0.0f;
    for (RouletteRewardInfo& entry : commonRewards) {
        // With nothing left to upgrade, this reward could not be used. A missing manager counts as
        // not completed, so the entry stays in.
        if (entry.type == RouletteRewardType::Upgrade && allCompleted) continue;
        total += entry.CalculateWeight();
        // The source entry receives the running total as well as the copy, so its weight field
        // isn't its own share.
        entry.weight = total;
        commonWeightsInfo.push_back(entry.CopyWithWeight(total));
    }
    summedCommonWeights = total;
    isCommonBuilt = true;
}

void RouletteManager::GenerateFakeRewardWeights() {
    // Same running totals as for the common rewards, but no entry is filtered out and the source
    // list stays unchanged.
    fakeWeightsInfo.clear();
    float total = 0.0f;
    for (const RouletteRewardInfo& entry : fakeRewards) {
        total += entry.CalculateWeight();
        fakeWeightsInfo.push_back(entry.CopyWithWeight(total));
    }
    summedFakeWeights = total;
    isFakeBuilt = true;
}

const std::vector<RouletteRewardInfo>& RouletteManager::CommonWeightsInfo() {
    // Builds the table on the first request, so callers needn't prepare it. The returned reference
    // shows later rebuilds, which invalidate pointers to its entries.
    if (!isCommonBuilt) GenerateCommonRewardWeights();
    return commonWeightsInfo;
}

void RouletteManager::RecalculateWeights() { GenerateCommonRewardWeights(); }

// [SECTION] Draws

const RouletteRewardInfo* RouletteManager::Pick(const std::vector<RouletteRewardInfo>& list, float total) {
    // Written as a negation so that NaN is refused along with zero and negative totals.
    if (!(total > 0.0f)) return nullptr;
    const float r = engine::Random::Range(0.0f, total);
    float before = 0.0f;
    for (const RouletteRewardInfo& entry : list) {
        // An entry's own share is its running total minus the one before. With 2, 5 and 10, a draw
        // of 4 passes the first entry and stops at the second, whose share is 3.
        const float own = entry.weight - before;
        before = entry.weight;
        // Without this skip, a draw of exactly 0 would select a leading entry whose weight is 0.
        if (own <= 0.0f) continue;
        if (entry.weight >= r) return &entry;
    }
    // Reached for an empty list, or when rounding leaves the last running total slightly below the
    // draw.
    return nullptr;
}

RouletteRewardInfo RouletteManager::GenerateCommonReward(RouletteRewardType previousType) {
    // Leaves out the previous reward's type so that it doesn't come up twice running; None leaves
    // out nothing. With totals 2, 5 and 10 and the second entry excluded, its share of 3 comes
    // off, giving candidates 2 and 7 and a total of 7.
    const std::vector<RouletteRewardInfo>& list = CommonWeightsInfo();
    float total = summedCommonWeights;
    // The candidates are copies, so lowering their weights doesn't disturb the shared table.
    candidates.clear();
    float leftOut = 0.0f;
    for (const RouletteRewardInfo& entry : list) {
        if (previousType != RouletteRewardType::None && entry.type == previousType) {
            leftOut = entry.CalculateWeight();
            total -= leftOut;
            continue;
        }
        candidates.push_back(entry);
        candidates.back().weight -= leftOut;
    }
    // Pick returns a pointer into candidates, which the next draw clears, so the reward is
    // returned by value.
    if (const RouletteRewardInfo* picked = Pick(candidates, total)) return *picked;
    CustomDebug::LogError("Wrong common reward generating!");
    return RouletteRewardInfo::Empty();
}

RouletteRewardInfo RouletteManager::GenerateFakeReward() {
    if (!isFakeBuilt) GenerateFakeRewardWeights();
    // The last running total is the sum of the list. The empty check must come first, because
    // back() on an empty vector is undefined.
    const float total = fakeWeightsInfo.empty() ? 0.0f : fakeWeightsInfo.back().weight;
    if (const RouletteRewardInfo* picked = Pick(fakeWeightsInfo, total)) return *picked;
    CustomDebug::LogError("Wrong fake reward generating!");
    return RouletteRewardInfo::Empty();
}

// [SECTION] Amounts

float RouletteManager::RewardCoins(RouletteRewardType type, float& cachedMultiplier) {
    // A negative multiplier means not looked up yet. The first matching entry fills the caller's
    // cache, so later calls skip the search and don't notice changes to the list.
    if (cachedMultiplier < 0.0f) {
        for (const RouletteRewardInfo& entry : commonRewards) {
            if (entry.type != type) continue;
            cachedMultiplier = entry.RewardMultiplier();
            break;
        }
    }
    // A coin type the designer left out pays nothing.
    if (cachedMultiplier < 0.0f) return 0.0f;
    // The price is read on each call, so the reward grows with upgrade prices although the
    // multiplier is cached. Without a manager the result is 0.
    const UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    return cachedMultiplier * (upgrades ? upgrades->AverageUpgradesPrice() : 0.0f);
}

int RouletteManager::CoinsRewardByType(RouletteRewardType type) {
    // Stays 0 for types that aren't coins. The fraction is cut before doubling, so 150.9 becomes
    // 150, then 300, and that goes to the rounding with a step of 100.
    float x = 0.0f;
    switch (type) {
        case RouletteRewardType::CoinsSmall:
            x = RewardCoinsSmall();
            break;
        case RouletteRewardType::CoinsMedium:
            x = RewardCoinsMedium();
            break;
        case RouletteRewardType::CoinsLarge:
            x = RewardCoinsLarge();
            break;
        case RouletteRewardType::CoinsJackpot:
            x = RewardJackpoint();
            break;
        default:
            break;
    }
    // Doubled: the player holds the double-coins perk.
    return CommonUtility::RoundToValue(static_cast<int>(std::trunc(x)) * 2, 100);
}

// Takes the fixed amount of the first entry with this type, or 0 if the list has none.
int RouletteManager::GemsRewardByType(RouletteRewardType type) const {
    for (const RouletteRewardInfo& entry : commonRewards)
        if (entry.type == type) return entry.fixedReward;
    return 0;
}

// [SECTION] Grant

void RouletteManager::OpenReward(GUIRouletteSlot* winnerSlot) {
    if (!winnerSlot) return;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    const RouletteRewardType type = winnerSlot->RewardType();
    switch (type) {
        case RouletteRewardType::GemsMedium:
        case RouletteRewardType::GemsJackpot:
            // The amount is looked up by type at the moment of the grant, not taken from the slot.
            // Without a statistics manager nothing is added.
            if (statistics) statistics->AddGems(static_cast<float>(GemsRewardByType(type)));
            break;
        case RouletteRewardType::None:
            break;
        case RouletteRewardType::Upgrade: {
            UpgradeInfo* upgrade = winnerSlot->CurrentUpgradeInfo();
            UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
            // Both are needed: the slot says which upgrade was won and the manager grants it. If
            // either is missing, the win is logged and nothing is given.
            if (!upgrade || !upgrades) {
                CustomDebug::LogError("Error upgrade opening reward!");
                break;
            }
            upgrades->IncrementFreeUpgrade(upgrade->Type());
            break;
        }
        // Catches the coin types. Another type landing here would enter the coin calculation with
        // 0.
        default:
            if (statistics) statistics->AddCoins(static_cast<float>(CoinsRewardByType(type)));
            break;
    }
}

void RouletteManager::CustomGUI_OnDebugGUI() {
    if (!CustomDebug::Enable()) return;
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    // The button is called before the null check, so it is still drawn when there is no screen
    // manager; a press then does nothing.
    if (engine::GUI::Button({400, 100, 100, 100}, "Show Screen \nRoulette") && screens)
        screens->ShowScreen(GUIScreenType::Roulette);
    if (engine::GUI::Button({500, 100, 100, 100}, "Hide Screen \nRoulette") && screens) screens->HideCurrentScreen();
}
