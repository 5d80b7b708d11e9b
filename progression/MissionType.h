/*
 * Lists the mission kinds with their fixed numbers and text names. MissionBase builds its storage
 * keys from the name, and MissionQuantitative chooses a goal formula by the value.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// Stored by number and part of storage keys by name: keep both.
enum class MissionType : int {
    None = 0,
    // A quantitative mission with a calculated goal needs a case in
    // MissionQuantitative::NeededValue, as this one has. A kind without a case there, such as
    // Zephyrkin, gets a goal of -1 and an error unless its goal is fixed.
    Marathon = 1,
    SealHunt = 2,
    WalrusesHunt = 3,
    Zephyrkin = 4,
    LuckyChance = 5,
    // The numbers have gaps, here from 5 to 8, so they cannot be used as positions in a list.
    Subzero = 8,
    PenguinHunt = 9,
    ComboGod = 12,
    Snowmania = 13,
    BouncyPengui = 15,
    Catapultator = 18,
    ForFoodFishes = 19,
    LuckyNumberPenguin = 21,
    IBelieveICanFly = 25,
    Combinator = 26,
};

inline std::span<const engine::EnumEntry<MissionType>> EnumNames(MissionType) {
    using M = MissionType;
    // Each kind needs its own distinct name: two kinds sharing one would also share stored state,
    // progress and reward.
    static constexpr engine::EnumEntry<M> names[] = {{M::None, "None"},
                                                     {M::Marathon, "Marathon"},
                                                     {M::SealHunt, "SealHunt"},
                                                     {M::WalrusesHunt, "WalrusesHunt"},
                                                     {M::Zephyrkin, "Zephyrkin"},
                                                     {M::LuckyChance, "LuckyChance"},
                                                     {M::Subzero, "Subzero"},
                                                     {M::PenguinHunt, "PenguinHunt"},
                                                     {M::ComboGod, "ComboGod"},
                                                     {M::Snowmania, "Snowmania"},
                                                     {M::BouncyPengui, "BouncyPengui"},
                                                     {M::Catapultator, "Catapultator"},
                                                     {M::ForFoodFishes, "ForFoodFishes"},
                                                     {M::LuckyNumberPenguin, "LuckyNumberPenguin"},
                                                     {M::IBelieveICanFly, "IBelieveICanFly"},
                                                     {M::Combinator, "Combinator"}};
    return names;
}
