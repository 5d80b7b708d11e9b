/*
 * Lists the kinds of daily gift with their names; the table is static, so the span EnumNames
 * returns stays valid after the call.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// What today's gift adds when it is claimed.
enum class DailyGiftType : int { None = 0, Coins = 1, Gems = 2, Chest = 3 };

inline std::span<const engine::EnumEntry<DailyGiftType>> EnumNames(DailyGiftType) {
    using E = DailyGiftType;
    static constexpr engine::EnumEntry<E> names[] = {
        {E::None, "None"}, {E::Coins, "Coins"}, {E::Gems, "Gems"}, {E::Chest, "Chest"}};
    return names;
}
