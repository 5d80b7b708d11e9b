/*
 * Names the currencies a mission can pay; MissionBase logs an error for a reward type other than
 * Coin or Gem.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class MissionRewardType : int {
    None = 0,
    Coin = 1,
    Gem = 2,
};

inline std::span<const engine::EnumEntry<MissionRewardType>> EnumNames(MissionRewardType) {
    using E = MissionRewardType;
    static constexpr engine::EnumEntry<E> names[] = {{E::None, "None"}, {E::Coin, "Coin"}, {E::Gem, "Gem"}};
    return names;
}
