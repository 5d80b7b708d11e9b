/*
 * Runs a mission through its life: MarkActive starts it and fixes its reward, SetProgress takes
 * fractions of the goal until it is reached, and Claim pays it. State, progress and reward are
 * read from CustomPrefs on first use and then kept in fields, where None or a negative number
 * means not loaded yet. State changes go through SetMissionProgressState, which tells listeners
 * and stores the new value, while progress stays in memory until SaveProgress.
 */
#include "progression/MissionBase.h"

#include <algorithm>
#include <cmath>

#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "guikit/LocalisationManager.h"
#include "platform/core/EnumNames.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/CommonUtility.h"
#include "progression/GamePrefs.h"
#include "progression/MissionsManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeManager.h"

ENGINE_REGISTER_COMPONENT(MissionBase);

// [SECTION] Keys

const std::string& MissionBase::StateKey() {
    // Built once from missionType and then kept, so missionType must be set before the first
    // access; a later change would not reach the key.
    if (stateKey.empty()) stateKey = GamePrefs::MISSION_PROGRESS_STATE_PREFIX + engine::EnumToString(missionType);
    return stateKey;
}

const std::string& MissionBase::ProgressKey() {
    if (progressKey.empty()) progressKey = GamePrefs::MISSION_PROGRESS_VALUE_PREFIX + engine::EnumToString(missionType);
    return progressKey;
}

const std::string& MissionBase::MaxProgressKey() {
    if (maxProgressKey.empty())
        maxProgressKey = GamePrefs::MISSION_PROGRESS_MAX_VALUE_PREFIX + engine::EnumToString(missionType);
    return maxProgressKey;
}

const std::string& MissionBase::RewardKey() {
    if (rewardKey.empty()) rewardKey = GamePrefs::MISSION_REWARD_VALUE_PREFIX + engine::EnumToString(missionType);
    return rewardKey;
}

// [SECTION] State and progress

float MissionBase::NeededValue() { return neededValue; }

std::string MissionBase::CurrentProgressText() { return engine::ToString(Progress()); }

MissionProgressType MissionBase::MissionProgressState() {
    // None marks a state not loaded yet. A mission with nothing stored starts as Inactive.
    if (missionProgressState == MissionProgressType::None)
        missionProgressState = static_cast<MissionProgressType>(
            CustomPrefs::GetInt(StateKey(), static_cast<int>(MissionProgressType::Inactive)));
    return missionProgressState;
}

void MissionBase::SetMissionProgressState(MissionProgressType value) {
    // The getter loads the stored state first, so setting the same state again raises no event and
    // writes nothing.
    if (MissionProgressState() == value) return;
    missionProgressState = value;
    // Listeners run after the field changes but before the write: they see the new state on the
    // mission, while CustomPrefs still holds the old one.
    OnMissionStateChanged.Invoke(this, value);
    CustomPrefs::SetInt(StateKey(), static_cast<int>(value));
}

float MissionBase::Progress() {
    if (progress < 0.0f) progress = CustomPrefs::GetFloat(ProgressKey(), 0.0f);
    return progress;
}

float MissionBase::MaxProgress() {
    if (maxProgress < 0.0f) maxProgress = CustomPrefs::GetFloat(MaxProgressKey(), 0.0f);
    return maxProgress;
}

// Without a goal NeededValue is -1, which makes the tolerance below negative, so such a mission
// never becomes Reached here.
void MissionBase::SetProgress(float value) {
    // Once the mission is Reached or Claimed, later reports no longer move its progress.
    if (MissionProgressState() != MissionProgressType::InProgress) return;
    progress = std::clamp(value, 0.0f, 1.0f);
    // MaxProgress loads the stored best before the comparison. The best stays when a later value
    // is lower: 0.6 followed by 0.2 leaves it at 0.6.
    if (progress > MaxProgress()) maxProgress = progress;
    // Within half a unit of the goal; the slack absorbs float rounding of
    // the fraction (9.5 of 10 is 0.95 only up to it).
    if (std::fabs(progress - 1.0f) <= 0.5f / NeededValue() + 1e-6f)
        SetMissionProgressState(MissionProgressType::Reached);
}

// The base has no goal to divide a raw amount by, so it drops the value; MissionQuantitative
// overrides this.
void MissionBase::SetRawProgress(float) {}

void MissionBase::SaveProgress() {
    // Reading through the getters loads values not used yet, so the -1 marker is never written
    // over stored progress.
    CustomPrefs::SetFloat(ProgressKey(), Progress());
    CustomPrefs::SetFloat(MaxProgressKey(), MaxProgress());
}

void MissionBase::MarkActive() {
    SetMissionProgressState(MissionProgressType::InProgress);
    // The reward is fixed and stored at the start, so upgrade prices that change during the
    // mission do not change what it pays.
    cachedRewardValue = CalculateRewardValue();
    CustomPrefs::SetFloat(RewardKey(), cachedRewardValue);
    progress = 0.0f;
    maxProgress = 0.0f;
}

void MissionBase::MarkInactive() {
    // This test needs the old state, so it must come before the switch to Inactive. Progress of a
    // reached or claimed mission is left as it is.
    if (MissionProgressState() == MissionProgressType::InProgress) progress = 0.0f;
    maxProgress = 0.0f;
    SetMissionProgressState(MissionProgressType::Inactive);
}

// [SECTION] Reward

float MissionBase::CalculateRewardValue() const {
    float value = -1.0f;
    if (missionRewardType == MissionRewardType::Coin) {
        const MissionsManager* missions = MissionsManager::InstanceIfExist();
        const MissionGenerator* generator = missions ? missions->GetMissionGenerator() : nullptr;
        const UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
        const float multiplier =
            generator ? generator->GetCoinRewardMultiplierByDifficulty(missionDifficultyType) : 0.0f;
        // A multiplier of 2 and an average upgrade price of 250 give 500 coins. Without a
        // generator or an upgrade manager the product is 0.
        value = multiplier * (upgrades ? upgrades->AverageUpgradesPrice() : 0.0f);
    } else if (missionRewardType == MissionRewardType::Gem) {
        value = rewardValue;
    } else {
        CustomDebug::LogError("Bad mission reward type...");
    }
    // Gems round too: 30 gems pay 100.
    const float rounded = CommonUtility::RoundToValue(value, 100.0f);
    // Negative zero also compares equal to 0, so this turns it into a plain 0.
    return rounded == 0.0f ? 0.0f : rounded;
}

float MissionBase::RewardValue() {
    if (cachedRewardValue >= 0.0f) return cachedRewardValue;
    const float stored = CustomPrefs::GetFloat(RewardKey(), -1.0f);
    // -1 stands for no stored reward. The value worked out in that case is cached but not stored;
    // only MarkActive writes it.
    cachedRewardValue = stored >= 0.0f ? stored : CalculateRewardValue();
    return cachedRewardValue;
}

void MissionBase::Claim() {
    // The popup offers the claim only for a reached mission; a second tap
    // or a stale row must not pay again.
    if (MissionProgressState() != MissionProgressType::Reached) return;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (missionRewardType == MissionRewardType::Gem) {
        if (statistics) statistics->AddGems(RewardValue());
    } else if (missionRewardType == MissionRewardType::Coin) {
        if (statistics) statistics->AddCoins(RewardValue());
    } else {
        CustomDebug::LogError("Undefined reward type");
    }
    // Leaving Reached is what makes the check at the top stop a second payment.
    SetMissionProgressState(MissionProgressType::Claimed);
}

// [SECTION] Texts

std::string MissionBase::MissionName() const { return LocalisationManager::LocalizedStringOrSource(missionNameKey); }

std::string MissionBase::MissionDescription() {
    std::string text = LocalisationManager::LocalizedStringOrSource(missionDescriptionKey);
    static constexpr std::string_view tag = "%tag_number%";
    // The cast drops the fraction, so a goal of 17.5 reads as 17.
    const std::string goal = std::to_string(static_cast<long long>(NeededValue()));
    // The search resumes behind the inserted number, so every tag is replaced and the new text is
    // not scanned again.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + goal.size()))
        text.replace(at, tag.size(), goal);
    return text;
}
