/*
 * Works out what a placement offers at a given player level. The placement is looked up by name,
 * then the level picks an entry from the main list or, past its end, from the repeating loop.
 */
#include "monetization/ads/RewardedVideoPlacements.h"

#include "platform/core/Exceptions.h"

namespace Modules::Advertising {

using General::Abstraction::RewardedVideoPlacementSettings;
using General::Abstraction::RewardedVideoShowingAdsState;

RewardedVideoPlacementSettings AdsRewardedVideoPlacementsController::GetPlacementSettings(const std::string& placement,
                                                                                          int level) const {
    IsValidPlacement(placement);
    return GetPlacementSettingsResult(placement, level);
}

// Never returns false: an unknown name throws, so the result needs no test.
bool AdsRewardedVideoPlacementsController::IsValidPlacement(const std::string& placement) const {
    if (!remoteRewardsSettings_.contains(placement))
        throw engine::InvalidOperationException("Placement " + placement + " is not valid");
    return true;
}

RewardedVideoPlacementSettings AdsRewardedVideoPlacementsController::GetPlacementSettingsResult(
    const std::string& placement, int level) const {
    RewardedVideoPlacementSettings result;
    auto found = remoteRewardsSettings_.find(placement);
    if (found == remoteRewardsSettings_.end())
        throw engine::InvalidOperationException("No RewardSettings for " + placement);
    if (level <= 0) throw engine::InvalidOperationException("Not valid level for " + placement);
    const auto& settings = found->second;
    // Signed sizes keep the comparison and subtraction with the int level signed.
    const auto main = static_cast<long long>(settings.RewardedMain.size());
    const auto loop = static_cast<long long>(settings.RewardedLoop.size());
    // Levels count from 1 and indexes from 0. With four main entries and two loop entries, level 4
    // takes main entry 3, and level 7 takes loop entry (7 - 4 - 1) % 2 = 0. The empty-loop test
    // must come before the remainder, which would otherwise divide by zero.
    if (level <= main)
        result.showAdsState = settings.RewardedMain[static_cast<size_t>(level - 1)];
    else if (loop == 0)
        result.showAdsState = RewardedVideoShowingAdsState::None;
    else
        result.showAdsState = settings.RewardedLoop[static_cast<size_t>((level - main - 1) % loop)];
    // Filled in for every state, None included, so check the state before using the amount.
    result.reward = settings.RewardValue;
    return result;
}

}  // namespace Modules::Advertising
