/*
 * Lists the menu's proposal kinds and gives them text names for code that turns enum values into
 * strings.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// What the menu's proposal slot offers; stored as its number.
enum class MenuScreenProposalType : int { None = 0, DailyGift = 1, FreeChest = 2, X2Coins = 3, Subscription = 4 };

// Only the argument's type matters: it selects this overload and its value is ignored. The table
// is static, so the returned span stays valid after the call.
inline std::span<const engine::EnumEntry<MenuScreenProposalType>> EnumNames(MenuScreenProposalType) {
    using M = MenuScreenProposalType;
    static constexpr engine::EnumEntry<M> names[] = {{M::None, "None"},
                                                     {M::DailyGift, "DailyGift"},
                                                     {M::FreeChest, "FreeChest"},
                                                     {M::X2Coins, "X2Coins"},
                                                     {M::Subscription, "Subscription"}};
    return names;
}
