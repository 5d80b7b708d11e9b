/*
 * Numbers the kinds of booster a bat can carry and pairs each number with its name for code that
 * works through EnumNames.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// What a bat multiplies.
enum class BitBoosterType : int {
    None = 0,
    BitForce = 1,
    BitAmazingForce = 2,
    Velocity = 3,
    Rebound = 4,
    UnEaten = 5,
    AbilityRestore = 6,
    AbilityForce = 7,
    MoneyMagnet = 8,
    AmazingKick = 9,
};

// The argument only selects the overload; its value is not read. A new kind needs its own row in
// this table.
inline std::span<const engine::EnumEntry<BitBoosterType>> EnumNames(BitBoosterType) {
    using K = BitBoosterType;
    static constexpr engine::EnumEntry<K> names[] = {
        {K::None, "None"},
        {K::BitForce, "BitForce"},
        {K::BitAmazingForce, "BitAmazingForce"},
        {K::Velocity, "Velocity"},
        {K::Rebound, "Rebound"},
        {K::UnEaten, "UnEaten"},
        {K::AbilityRestore, "AbilityRestore"},
        {K::AbilityForce, "AbilityForce"},
        {K::MoneyMagnet, "MoneyMagnet"},
        {K::AmazingKick, "AmazingKick"},
    };
    return names;
}
