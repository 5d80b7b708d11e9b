/*
 * Numbers the gifts a daily cell can hold and names them for logs and data. GiftManager pays coin
 * kinds as a multiple of the average upgrade price and gem kinds as fixed amounts.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class DailyGiftCellType : int {
    None = 0,
    CoinsSmall = 1,
    CoinsMedium = 2,
    CoinsLarge = 3,
    Chest = 4,
    GemsSmall = 5,
    GemsMedium = 6,
    GemsLarge = 7,
};

/* Chest has a name like the rest, but RewardByType has no case for it and returns 0. */
inline std::span<const engine::EnumEntry<DailyGiftCellType>> EnumNames(DailyGiftCellType) {
    using E = DailyGiftCellType;
    static constexpr engine::EnumEntry<E> names[] = {{E::None, "None"},
                                                     {E::CoinsSmall, "CoinsSmall"},
                                                     {E::CoinsMedium, "CoinsMedium"},
                                                     {E::CoinsLarge, "CoinsLarge"},
                                                     {E::Chest, "Chest"},
                                                     {E::GemsSmall, "GemsSmall"},
                                                     {E::GemsMedium, "GemsMedium"},
                                                     {E::GemsLarge, "GemsLarge"}};
    return names;
}
