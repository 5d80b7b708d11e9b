/*
 * Defines the kinds of reward a wheel slot can hold and pairs each value with its name, so that
 * generic enum code can turn one into the other.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class RouletteRewardType : int {
    None = 0,
    CoinsSmall = 1,
    CoinsMedium = 2,
    CoinsLarge = 3,
    Upgrade = 4,
    CoinsJackpot = 5,
    Emoji = 6,
    Penguin = 7,
    GemsMedium = 8,
    GemsJackpot = 9,
};

/* The argument only selects the overload by its type; its value is not read. A new enumerator
   needs its own row in the table. */
inline std::span<const engine::EnumEntry<RouletteRewardType>> EnumNames(RouletteRewardType) {
    using E = RouletteRewardType;
    static constexpr engine::EnumEntry<E> names[] = {{E::None, "None"},
                                                     {E::CoinsSmall, "CoinsSmall"},
                                                     {E::CoinsMedium, "CoinsMedium"},
                                                     {E::CoinsLarge, "CoinsLarge"},
                                                     {E::Upgrade, "Upgrade"},
                                                     {E::CoinsJackpot, "CoinsJackpot"},
                                                     {E::Emoji, "Emoji"},
                                                     {E::Penguin, "Penguin"},
                                                     {E::GemsMedium, "GemsMedium"},
                                                     {E::GemsJackpot, "GemsJackpot"}};
    /* The span does not own the rows; they stay valid after the return because the table is
       static. */
    return names;
}
