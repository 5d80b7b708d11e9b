#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "progression/UpgradeInfo.h"

class UpgradeManager;

// An upgrade that cannot be bought: it gains one level whenever one of the
// upgrades it depends on does, and its maximum is the sum of theirs. It must
// come after them in the manager's list.
class UpgradeAutomaticInfo : public UpgradeInfo {
public:
    std::vector<UpgradeType> dependentUpgradesTypes;
    int summedDependentUpgradesLevel = -1;

    template <class V>
    void Fields(V& v) {
        UpgradeInfo::Fields(v);
        v("dependentUpgradesTypes", dependentUpgradesTypes);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Only a warning: the level follows the dependent upgrades.
    void UpgradeLevel() override;
    // Drops the cached values.
    virtual void ForceRecalculation() {}

    // The summed maximum levels of the dependent upgrades that have a copy.
    int SummedDependentUpgradesLevel();

protected:
    UpgradeManager* Manager();
    // Level / SummedDependentUpgradesLevel, for the blended subclasses.
    float LevelFactor();

private:
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType leveled);

    engine::Ref<UpgradeManager> cachedManager;
};

// Caches its value until the next level-up (the penguin's total slow-down
// time).
class UpgradeAutomaticCalculated : public UpgradeAutomaticInfo {
public:
    float cachedUpgradeValue = -1.0f;

    float CurrentValue() override;
    void ForceRecalculation() override { cachedUpgradeValue = -1.0f; }
};

// The distances between which positive obstacles are generated.
class GenerationInfo {
public:
    float startPositiveObstaclesGenerationDistance = 0.0f;
    float finishPositiveObstaclesGenerationDistance = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("startPositiveObstaclesGenerationDistance", startPositiveObstaclesGenerationDistance);
        v("finishPositiveObstaclesGenerationDistance", finishPositiveObstaclesGenerationDistance);
    }
};

class UpgradeGeneration : public UpgradeAutomaticInfo {
public:
    GenerationInfo startGeneration;
    GenerationInfo finishGeneration;
    std::optional<engine::AnimationCurve> startGenerationDistanceCurve;
    std::optional<engine::AnimationCurve> finishGenerationDistanceCurve;

    template <class V>
    void Fields(V& v) {
        UpgradeAutomaticInfo::Fields(v);
        v("startGeneration", startGeneration);
        v("finishGeneration", finishGeneration);
        v("startGenerationDistanceCurve", startGenerationDistanceCurve);
        v("finishGenerationDistanceCurve", finishGenerationDistanceCurve);
    }

    const GenerationInfo& CurrentGenerationValue();
    void ForceRecalculation() override { cachedGeneration.reset(); }

private:
    std::optional<GenerationInfo> cachedGeneration;
};

// The run's distance multiplier and the obstacles' horizontal speed
// multiplier.
class VelocityIncreasingInfo {
public:
    float distanceMultiplier = 1.0f;
    float xVelocityMultiplier = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("distanceMultiplier", distanceMultiplier);
        v("xVelocityMultiplier", xVelocityMultiplier);
    }
};

class UpgradeVelocityIncreasing : public UpgradeAutomaticInfo {
public:
    VelocityIncreasingInfo startVelocityIncreasing;
    VelocityIncreasingInfo finishVelocityIncreasing;
    std::optional<engine::AnimationCurve> distanceMultiplierCurve;
    std::optional<engine::AnimationCurve> xVelocityMultiplierCurve;
    float cachedDistanceNormalizeMultiplier = -1.0f;

    template <class V>
    void Fields(V& v) {
        UpgradeAutomaticInfo::Fields(v);
        v("startVelocityIncreasing", startVelocityIncreasing);
        v("finishVelocityIncreasing", finishVelocityIncreasing);
        v("distanceMultiplierCurve", distanceMultiplierCurve);
        v("xVelocityMultiplierCurve", xVelocityMultiplierCurve);
    }

    const VelocityIncreasingInfo& CurrentVelocityIncreasingValue();
    // Turns the run's distance into the distance shown.
    float DistanceNormalizeMultiplier();
    void ForceRecalculation() override {
        cachedVelocityIncreasing.reset();
        cachedDistanceNormalizeMultiplier = -1.0f;
    }

private:
    std::optional<VelocityIncreasingInfo> cachedVelocityIncreasing;
};
