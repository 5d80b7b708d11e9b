#pragma once
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/time/DateTime.h"
#include "progression/MissionDifficultyType.h"

class MissionBase;

// Draws the daily set from the pool by weighted difficulty, with a cap per
// difficulty, and keeps the generation dates.
class MissionGenerator : public engine::Component {
public:
    struct MissionWeightSettings {
        MissionDifficultyType difficultyType = MissionDifficultyType::None;
        float weight = 0.0f;
        float coinRewardMultiplier = 0.0f;
        template <class V>
        void Fields(V& v) {
            v("difficultyType", difficultyType);
            v("weight", weight);
            v("coinRewardMultiplier", coinRewardMultiplier);
        }
    };

    int maxEasyMissionsCount = 0;
    int maxNormalMissionsCount = 0;
    int maxHardMissionsCount = 0;
    std::vector<MissionWeightSettings> missionWeightSettingsList;

    template <class V>
    void Fields(V& v) {
        v("maxEasyMissionsCount", maxEasyMissionsCount);
        v("maxNormalMissionsCount", maxNormalMissionsCount);
        v("maxHardMissionsCount", maxHardMissionsCount);
        v("missionWeightSettingsList", missionWeightSettingsList);
    }

    // Up to five missions of the pool, none of the previous set. When the
    // candidates run out (or none is hit) the rest comes from the previous
    // set in pool order, so a small pool still gives a set.
    std::vector<MissionBase*> GenerateMissions(const std::vector<MissionBase*>& pool,
                                               const std::vector<MissionBase*>& previous);
    // The stored date, the current time when none is stored.
    engine::DateTime MissionsGenerationLastDate();
    void SetMissionsGenerationLastDate(engine::DateTime value);
    // Midnight at the start of the day after the last generation.
    engine::DateTime MissionsGenerationNextDate();
    void SetMissionsGenerationNextDate(engine::DateTime value) { missionsGenerationNextDate = value; }
    float GetCoinRewardMultiplierByDifficulty(MissionDifficultyType difficulty) const;

private:
    float WeightOf(MissionDifficultyType difficulty) const;
    int CapOf(MissionDifficultyType difficulty) const;
    int* CounterOf(MissionDifficultyType difficulty);

    int easyMissionCount = 0;
    int normalMissionCount = 0;
    int hardMissionCount = 0;
    std::optional<engine::DateTime> missionsGenerationLastDate;
    std::optional<engine::DateTime> missionsGenerationNextDate;
};
