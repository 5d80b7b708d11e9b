/*
 * Gives missions a numeric goal and turns raw amounts into the fractions that MissionBase keeps.
 * NeededValue works the goal out on first use, from a fixed setting or from player statistics and
 * upgrades, and both raw progress methods divide by it. HasGoal stands before those divisions so
 * that a goal of 0 or below never reaches them.
 */
#include "progression/MissionQuantitative.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "platform/core/EnumNames.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/CommonUtility.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeManager.h"

ENGINE_REGISTER_COMPONENT(MissionQuantitative);

namespace {
float AverageUpgradesLevel() {
    const UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    return upgrades ? upgrades->AverageUpgradesLevel() : 0.0f;
}
}  // namespace

float MissionQuantitative::NeededValue() {
    // A goal stays the same for this object once found, even if the best distance or upgrade
    // levels rise. A result of -1 does not count as cached and is worked out again.
    if (neededValue >= 0.0f) return neededValue;
    if (neededValueType == MissionValueType::FixedValue) {
        neededValue = neededFixedValue;
        return neededValue;
    }
    switch (missionType) {
        case MissionType::Marathon: {
            const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
            const float best = statistics ? statistics->MaxDistance() : 0.0f;
            // A best distance of 3000 gives a goal of 15000; a best of 1500 gives 7500 before
            // rounding, so the minimum of 10000 applies.
            neededValue = std::max(10000.0f, CommonUtility::RoundToValue(5.0f * best, 1000.0f));
            break;
        }
        case MissionType::SealHunt:
        case MissionType::WalrusesHunt:
            // An average level of 40 gives 20, while level 20 would give 10 and is raised to 15.
            neededValue = std::max(15.0f, AverageUpgradesLevel() / 2.0f);
            break;
        case MissionType::BouncyPengui:
            neededValue = std::max(50.0f, AverageUpgradesLevel());
            break;
        case MissionType::IBelieveICanFly:
            neededValue = std::max(5.0f, AverageUpgradesLevel() / 2.0f);
            break;
        case MissionType::Combinator:
            neededValue = std::max(10.0f, AverageUpgradesLevel() / 2.0f);
            break;
        default:
            CustomDebug::LogError(engine::Format("Missing needed value logic calculating for type: {0}",
                                                 engine::EnumToString(missionType)));
            neededValue = -1.0f;
            break;
    }
    return neededValue;
}

bool MissionQuantitative::HasGoal() {
    const float goal = NeededValue();
    if (goal > 0.0f) return true;
    // A missing formula has logged its own error; a fixed goal of 0 would
    // store 0/0 as the progress.
    if (neededValueType == MissionValueType::FixedValue)
        CustomDebug::LogError("Mission goal is not above 0 for type: " + engine::EnumToString(missionType));
    return false;
}

std::string MissionQuantitative::CurrentProgressText() {
    const float goal = NeededValue();
    // Shows the best progress, not the current one, with fractions cut off: a best of 0.5 with a
    // goal of 15 reads 7/15.
    return engine::Format("{0}/{1}", static_cast<int>(MaxProgress() * goal), static_cast<int>(goal));
}

void MissionQuantitative::SetRawProgress(float rawProgress) {
    // The state is tested first, so a mission that is not running neither works out its goal nor
    // logs an error about it.
    if (MissionProgressState() != MissionProgressType::InProgress || !HasGoal()) return;
    // Replaces the current progress: 4 with a goal of 10 stores 0.4, even if it was higher before.
    SetProgress(rawProgress / NeededValue());
}

void MissionQuantitative::AddRawProgress(float rawProgress) {
    if (MissionProgressState() != MissionProgressType::InProgress || !HasGoal()) return;
    // Adds to the current progress: 2 more with a goal of 10 moves 0.4 to 0.6. SetProgress clamps
    // a sum above 1.
    SetProgress(Progress() + rawProgress / NeededValue());
}
