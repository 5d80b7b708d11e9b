/*
 * Names the mission difficulties, by which MissionGenerator looks up weights, coin multipliers and
 * caps. The numbers are explicit and start with None at 0.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class MissionDifficultyType : int {
    None = 0,
    Easy = 1,
    Normal = 2,
    Hard = 3,
};

inline std::span<const engine::EnumEntry<MissionDifficultyType>> EnumNames(MissionDifficultyType) {
    using E = MissionDifficultyType;
    static constexpr engine::EnumEntry<E> names[] = {
        {E::None, "None"}, {E::Easy, "Easy"}, {E::Normal, "Normal"}, {E::Hard, "Hard"}};
    return names;
}
