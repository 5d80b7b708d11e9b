/*
 * Describes rewarded-video schedules and answers queries on them. A tuning object lists schedules
 * with their placement names, while the controller takes them as a map keyed by name and keeps its
 * own copy. A query then returns a state and a reward amount for one level. The controller has no
 * method that changes its map, so new schedules need a new controller.
 */
#pragma once
#include <map>
#include <span>
#include <string>
#include <vector>

#include "monetization/ads/IAdvertisingAbTestData.h"
#include "platform/core/EnumNames.h"

namespace Modules::General::Abstraction {

// What a placement's reward needs at a player level.
enum class RewardedVideoShowingAdsState : int { None = 0, Rewarded = 1, FreeReward = 2 };

inline std::span<const engine::EnumEntry<RewardedVideoShowingAdsState>> EnumNames(RewardedVideoShowingAdsState) {
    using S = RewardedVideoShowingAdsState;
    static constexpr engine::EnumEntry<S> names[] = {
        {S::None, "None"}, {S::Rewarded, "Rewarded"}, {S::FreeReward, "FreeReward"}};
    return names;
}

// One placement's schedule: an entry per level from level 1, then the loop.
struct AbTestRvSettings {
    using State = RewardedVideoShowingAdsState;
    // With the default lists, levels 1 to 4 give None, FreeReward, None and Rewarded; the loop
    // then gives Rewarded at 5, None at 6, and so on.
    std::vector<State> RewardedMain{State::None, State::FreeReward, State::None, State::Rewarded};
    // May be empty: levels past the main list then give None.
    std::vector<State> RewardedLoop{State::Rewarded, State::None};
    // One amount for the whole schedule; it does not vary by level.
    float RewardValue = 50.0f;
};

// Pairs a schedule with its placement name. There are no setters, so a change means building a new
// pair.
class RvPlacementAbTestData {
public:
    RvPlacementAbTestData(std::string placementName, AbTestRvSettings settings)
        : placementName_(std::move(placementName)), settings_(std::move(settings)) {}
    const std::string& PlacementName() const { return placementName_; }
    const AbTestRvSettings& RvSettings() const { return settings_; }

private:
    std::string placementName_;
    AbTestRvSettings settings_;
};

struct RewardedVideoPlacementSettings {
    // A starting value only; GetPlacementSettingsResult overwrites it before returning.
    RewardedVideoShowingAdsState showAdsState = RewardedVideoShowingAdsState::Rewarded;
    float reward = 0.0f;
};

// Tuning objects that carry rewarded-video placement schedules.
class IAbTestRewardSettingsData : public virtual IAdvertisingAbTestData {
public:
    // Returns a fresh list by value, so editing the result does not alter the tuning object.
    virtual std::vector<RvPlacementAbTestData> GetRewardsSettings() const = 0;
};

}  // namespace Modules::General::Abstraction

namespace Modules::Advertising {

// The rewarded-video schedules by placement name.
class AdsRewardedVideoPlacementsController {
public:
    using Settings = General::Abstraction::AbTestRvSettings;

    explicit AdsRewardedVideoPlacementsController(std::map<std::string, Settings> remoteRewardsSettings)
        : remoteRewardsSettings_(std::move(remoteRewardsSettings)) {}

    // Empty braces keep the member defaults of AbTestRvSettings, so changing those changes this
    // result too.
    static Settings DefaultRewardSettings() { return {}; }

    // The three throw engine::InvalidOperationException for an unknown
    // placement or a level below 1.
    General::Abstraction::RewardedVideoPlacementSettings GetPlacementSettings(const std::string& placement,
                                                                              int level) const;
    // Checks the name only; the level is checked in GetPlacementSettingsResult.
    bool IsValidPlacement(const std::string& placement) const;
    General::Abstraction::RewardedVideoPlacementSettings GetPlacementSettingsResult(const std::string& placement,
                                                                                    int level) const;

private:
    // Keys are exact, case-sensitive placement names, and the map allows one schedule per name.
    std::map<std::string, Settings> remoteRewardsSettings_;
};

}  // namespace Modules::Advertising
