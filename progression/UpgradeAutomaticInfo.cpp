/*
 * Runs upgrades that the player cannot buy: their level rises whenever one of the upgrades they
 * depend on is levelled up. The level divided by the sum of the dependents' maximum levels gives a
 * factor, which optional curves shape and which then blends start and finish settings. Results are
 * computed on first request and cached, so a level change has to be accompanied by
 * ForceRecalculation.
 */
#include "progression/UpgradeAutomaticInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/CustomDebug.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/UpgradeManager.h"

ENGINE_REGISTER_COMPONENT(UpgradeAutomaticInfo);
ENGINE_REGISTER_COMPONENT(UpgradeAutomaticCalculated);
ENGINE_REGISTER_COMPONENT(UpgradeGeneration);
ENGINE_REGISTER_COMPONENT(UpgradeVelocityIncreasing);

namespace {
// Without a curve the factor passes through unchanged, which makes the blend linear.
float Through(const std::optional<engine::AnimationCurve>& curve, float t) { return curve ? curve->Evaluate(t) : t; }
}  // namespace

UpgradeManager* UpgradeAutomaticInfo::Manager() {
    // Looked up again while still empty, so a call made before the manager exists does no lasting
    // harm to this cache.
    if (!cachedManager) cachedManager = UpgradeManager::InstanceIfExist();
    return cachedManager.get();
}

void UpgradeAutomaticInfo::Awake() {
    UpgradeInfo::Awake();
    // The copies made before this one are the only ones counted.
    int sum = 0;
    if (UpgradeManager* manager = Manager()) {
        for (UpgradeType dependent : dependentUpgradesTypes) {
            if (UpgradeInfo* info = manager->GetUpgradeInfo(dependent)) sum += info->MaxLevel();
        }
    }
    cachedMaxLevel = sum;
}

void UpgradeAutomaticInfo::OnEnable() {
    // Paired with OnDisable, so level-ups that happen while this component is disabled are not
    // counted.
    UpgradeManager::OnUpgradeLeveledUp() += {this, &UpgradeAutomaticInfo::UpgradeManager_OnUpgradeLeveledUp};
}

void UpgradeAutomaticInfo::OnDisable() {
    UpgradeManager::OnUpgradeLeveledUp() -= {this, &UpgradeAutomaticInfo::UpgradeManager_OnUpgradeLeveledUp};
}

// Replaces the manual path with a warning; the level rises only through the handler below.
void UpgradeAutomaticInfo::UpgradeLevel() {
    CustomDebug::LogWarning(std::string("You can't upgrade ") + TypeName() + " manually!");
}

void UpgradeAutomaticInfo::UpgradeManager_OnUpgradeLeveledUp(UpgradeType leveled) {
    // Ignoring its own type keeps an upgrade from raising itself in a loop if it is listed among
    // its own dependents.
    if (leveled == type) return;
    if (std::find(dependentUpgradesTypes.begin(), dependentUpgradesTypes.end(), leveled) ==
        dependentUpgradesTypes.end()) {
        return;
    }
    ForceRecalculation();
    AddLevel();
}

// Adds up the maximum levels, not the present ones. A negative value means not computed yet; after
// that the sum is reused.
int UpgradeAutomaticInfo::SummedDependentUpgradesLevel() {
    if (summedDependentUpgradesLevel < 0) {
        int sum = 0;
        if (UpgradeManager* manager = Manager()) {
            for (UpgradeType dependent : dependentUpgradesTypes) {
                if (UpgradeInfo* info = manager->GetUpgradeInfo(dependent)) sum += info->MaxLevel();
            }
        }
        summedDependentUpgradesLevel = sum;
    }
    return summedDependentUpgradesLevel;
}

float UpgradeAutomaticInfo::LevelFactor() {
    // Dependents with maximum levels 5 and 10 give 15, so level 3 yields 0.2. The casts keep the
    // division from being done in whole numbers.
    return static_cast<float>(Level()) / static_cast<float>(SummedDependentUpgradesLevel());
}

float UpgradeAutomaticCalculated::CurrentValue() {
    // A negative cache means not computed yet.
    if (cachedUpgradeValue < 0.0f) cachedUpgradeValue = UpgradeInfo::CurrentValue();
    return cachedUpgradeValue;
}

// The reference points into the cache, so copy the value if it must outlive a recalculation. At
// factor 0.2 and without a curve, a start of 10 and a finish of 20 give 12.
const GenerationInfo& UpgradeGeneration::CurrentGenerationValue() {
    if (!cachedGeneration) {
        const float t = LevelFactor();
        GenerationInfo info;
        info.startPositiveObstaclesGenerationDistance = engine::Mathf::Lerp(
            startGeneration.startPositiveObstaclesGenerationDistance,
            finishGeneration.startPositiveObstaclesGenerationDistance, Through(startGenerationDistanceCurve, t));
        info.finishPositiveObstaclesGenerationDistance = engine::Mathf::Lerp(
            startGeneration.finishPositiveObstaclesGenerationDistance,
            finishGeneration.finishPositiveObstaclesGenerationDistance, Through(finishGenerationDistanceCurve, t));
        cachedGeneration = info;
    }
    return *cachedGeneration;
}

const VelocityIncreasingInfo& UpgradeVelocityIncreasing::CurrentVelocityIncreasingValue() {
    // Both multipliers use the same factor but separate curves, so they may grow at different
    // rates.
    if (!cachedVelocityIncreasing) {
        const float t = LevelFactor();
        VelocityIncreasingInfo info;
        info.distanceMultiplier =
            engine::Mathf::Lerp(startVelocityIncreasing.distanceMultiplier, finishVelocityIncreasing.distanceMultiplier,
                                Through(distanceMultiplierCurve, t));
        info.xVelocityMultiplier =
            engine::Mathf::Lerp(startVelocityIncreasing.xVelocityMultiplier,
                                finishVelocityIncreasing.xVelocityMultiplier, Through(xVelocityMultiplierCurve, t));
        cachedVelocityIncreasing = info;
    }
    return *cachedVelocityIncreasing;
}

float UpgradeVelocityIncreasing::DistanceNormalizeMultiplier() {
    if (cachedDistanceNormalizeMultiplier < 0.0f) {
        // Start over present multiplier: a start of 1 and a present value of 2 give 0.5, which
        // cancels the growth when multiplied with it.
        const float factor =
            startVelocityIncreasing.distanceMultiplier / CurrentVelocityIncreasingValue().distanceMultiplier;
        // A distance multiplier of 0 in the data must not turn the distance into infinity.
        if (!std::isfinite(factor)) {
            CustomDebug::LogError("Distance normalisation is not finite, 1 is used");
            cachedDistanceNormalizeMultiplier = 1.0f;
        } else {
            cachedDistanceNormalizeMultiplier = factor;
        }
    }
    return cachedDistanceNormalizeMultiplier;
}
