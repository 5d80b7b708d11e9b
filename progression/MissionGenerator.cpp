/*
 * Draws a new set of missions at random and tracks when the last draw was and when the next is
 * due. GenerateMissions stamps the dates, removes the previous set from the candidates, then picks
 * one mission at a time, using the weight rows for the odds and the counters and caps to drop a
 * difficulty once it is full. Both dates are cached on first use, but only the last one is stored,
 * as the next can be derived from it.
 */
#include "progression/MissionGenerator.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "platform/core/Random.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/GamePrefs.h"
#include "progression/MissionBase.h"

ENGINE_REGISTER_COMPONENT(MissionGenerator);

float MissionGenerator::WeightOf(MissionDifficultyType difficulty) const {
    for (const MissionWeightSettings& row : missionWeightSettingsList) {
        // The first row for a difficulty wins; later duplicates are ignored.
        if (row.difficultyType != difficulty) continue;
        if (row.weight < 0.0f) CustomDebug::LogError("Bad mission weight!");
        return row.weight;
    }
    // A difficulty without a row weighs -1, which lowers the total in the draw.
    CustomDebug::LogError("Bad mission weight!");
    return -1.0f;
}

float MissionGenerator::GetCoinRewardMultiplierByDifficulty(MissionDifficultyType difficulty) const {
    for (const MissionWeightSettings& row : missionWeightSettingsList)
        if (row.difficultyType == difficulty) return row.coinRewardMultiplier;
    return 0.0f;
}

int* MissionGenerator::CounterOf(MissionDifficultyType difficulty) {
    switch (difficulty) {
        case MissionDifficultyType::Easy:
            return &easyMissionCount;
        case MissionDifficultyType::Normal:
            return &normalMissionCount;
        case MissionDifficultyType::Hard:
            return &hardMissionCount;
        default:
            // No counter means no cap: GenerateMissions skips the cap check for such a mission.
            return nullptr;
    }
}

int MissionGenerator::CapOf(MissionDifficultyType difficulty) const {
    switch (difficulty) {
        case MissionDifficultyType::Easy:
            return maxEasyMissionsCount;
        case MissionDifficultyType::Normal:
            return maxNormalMissionsCount;
        case MissionDifficultyType::Hard:
            return maxHardMissionsCount;
        default:
            return 0;
    }
}

std::vector<MissionBase*> MissionGenerator::GenerateMissions(const std::vector<MissionBase*>& pool,
                                                             const std::vector<MissionBase*>& previous) {
    constexpr std::size_t setSize = 5;
    const engine::DateTime now = engine::DateTime::Now();
    SetMissionsGenerationLastDate(now);
    // Set directly because MissionsGenerationNextDate keeps a day it has already cached. A draw at
    // 14:30 on the 3rd gives midnight at the start of the 4th.
    missionsGenerationNextDate = now.Date().AddDays(1);

    auto inPrevious = [&previous](MissionBase* m) {
        return std::find(previous.begin(), previous.end(), m) != previous.end();
    };
    std::vector<MissionBase*> candidates;
    for (MissionBase* m : pool)
        if (m && !inPrevious(m)) candidates.push_back(m);
    // The counters are members, so counts from an earlier draw must be cleared first.
    easyMissionCount = normalMissionCount = hardMissionCount = 0;

    std::vector<MissionBase*> result;
    while (result.size() < setSize && !candidates.empty()) {
        float total = 0.0f;
        // The total is summed again for each pick because the candidates shrink. Weight counts per
        // mission, so a difficulty with more candidates is drawn more often.
        for (MissionBase* m : candidates) total += WeightOf(m->DifficultyType());
        const float r = total * engine::Random::value();
        float sum = 0.0f;
        auto picked = candidates.end();
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            sum += WeightOf((*it)->DifficultyType());
            // With weights 5, 3 and 2 and r at 6, the running sum goes 5, then 8, and the second
            // candidate is picked. Both loops add the same weights in the same order, so the last
            // sum equals the total.
            if (r <= sum) {
                picked = it;
                break;
            }
        }
        // Negative weights can leave every candidate unhit.
        if (picked == candidates.end()) break;
        // The pointer is copied first, since erasing invalidates the iterator.
        MissionBase* mission = *picked;
        candidates.erase(picked);
        result.push_back(mission);
        const MissionDifficultyType difficulty = mission->DifficultyType();
        // With a cap of 2, the second pick of a difficulty removes its remaining candidates, so
        // the next total no longer includes them.
        if (int* counter = CounterOf(difficulty); counter && ++*counter >= CapOf(difficulty)) {
            std::erase_if(candidates, [difficulty](MissionBase* m) { return m->DifficultyType() == difficulty; });
        }
    }
    // Out of candidates: the previous set fills the rest, in pool order.
    for (MissionBase* m : pool) {
        if (result.size() >= setSize) break;
        // The check against the result keeps a mission listed twice in the pool from being added
        // twice.
        if (m && inPrevious(m) && std::find(result.begin(), result.end(), m) == result.end()) result.push_back(m);
    }
    return result;
}

engine::DateTime MissionGenerator::MissionsGenerationLastDate() {
    if (!missionsGenerationLastDate)
        missionsGenerationLastDate =
            CustomPrefs::GetDateTime(GamePrefs::MISSIONS_GENERATION_LAST_DATE, engine::DateTime::Now());
    // With nothing stored, the time of the first call is cached and returned from then on, without
    // being written.
    return *missionsGenerationLastDate;
}

void MissionGenerator::SetMissionsGenerationLastDate(engine::DateTime value) {
    missionsGenerationLastDate = value;
    CustomPrefs::SetDateTime(GamePrefs::MISSIONS_GENERATION_LAST_DATE, value);
}

engine::DateTime MissionGenerator::MissionsGenerationNextDate() {
    if (!missionsGenerationNextDate) missionsGenerationNextDate = MissionsGenerationLastDate().Date().AddDays(1);
    return *missionsGenerationNextDate;
}
