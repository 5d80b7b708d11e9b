/*
 * Names the stages of a mission, which MissionBase moves from Inactive through InProgress and
 * Reached to Claimed.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// Stored by number: keep the values.
enum class MissionProgressType : int {
    // MissionBase uses this as its mark for a state not loaded yet; a mission with no stored state
    // becomes Inactive instead.
    None = 0,
    Inactive = 1,
    InProgress = 2,
    Reached = 3,
    Claimed = 4,
};

inline std::span<const engine::EnumEntry<MissionProgressType>> EnumNames(MissionProgressType) {
    using E = MissionProgressType;
    static constexpr engine::EnumEntry<E> names[] = {{E::None, "None"},
                                                     {E::Inactive, "Inactive"},
                                                     {E::InProgress, "InProgress"},
                                                     {E::Reached, "Reached"},
                                                     {E::Claimed, "Claimed"}};
    return names;
}
