/*
 * Lists the keys under which ShopManager files its products and pairs each with its name, which
 * the manager uses in its warning about a missing item. A product and its sale variant are
 * separate keys, so both can be in the catalogue at the same time.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The catalogue key; stored nowhere.
enum class ShopItemType : int {
    // The default type of a ShopItem. Items left at None share one key, so only the first of them
    // can be looked up by type.
    None = 0,
    CoinsExtraSmall = 1,
    CoinsExtraSmallSale = 2,
    CoinsSmall = 3,
    CoinsSmallSale = 4,
    CoinsMedium = 5,
    CoinsMediumSale = 6,
    CoinsLarge = 7,
    CoinsLargeSale = 8,
    // The numbers leave gaps between the groups: coins end at 8 and gems start at 11. Code that
    // walks the values must not expect them to be contiguous.
    GemsExtraSmall = 11,
    GemsExtraSmallSale = 12,
    GemsSmall = 13,
    GemsSmallSale = 14,
    GemsMedium = 15,
    GemsMediumSale = 16,
    GemsLarge = 17,
    GemsLargeSale = 18,
    DoubleCoins = 21,
    DoubleCoinsSale = 22,
    NoAds = 23,
    SubscriptionWeekly = 31,
    SubscriptionMonthly = 32,
    SubscriptionYearly = 33,
};

// Chosen by the argument's type alone, whatever its value. The table is kept by hand, so an
// enumerator added above needs a row here to have a name.
inline std::span<const engine::EnumEntry<ShopItemType>> EnumNames(ShopItemType) {
    using E = ShopItemType;
    static constexpr engine::EnumEntry<E> names[] = {{E::None, "None"},
                                                     {E::CoinsExtraSmall, "CoinsExtraSmall"},
                                                     {E::CoinsExtraSmallSale, "CoinsExtraSmallSale"},
                                                     {E::CoinsSmall, "CoinsSmall"},
                                                     {E::CoinsSmallSale, "CoinsSmallSale"},
                                                     {E::CoinsMedium, "CoinsMedium"},
                                                     {E::CoinsMediumSale, "CoinsMediumSale"},
                                                     {E::CoinsLarge, "CoinsLarge"},
                                                     {E::CoinsLargeSale, "CoinsLargeSale"},
                                                     {E::GemsExtraSmall, "GemsExtraSmall"},
                                                     {E::GemsExtraSmallSale, "GemsExtraSmallSale"},
                                                     {E::GemsSmall, "GemsSmall"},
                                                     {E::GemsSmallSale, "GemsSmallSale"},
                                                     {E::GemsMedium, "GemsMedium"},
                                                     {E::GemsMediumSale, "GemsMediumSale"},
                                                     {E::GemsLarge, "GemsLarge"},
                                                     {E::GemsLargeSale, "GemsLargeSale"},
                                                     {E::DoubleCoins, "DoubleCoins"},
                                                     {E::DoubleCoinsSale, "DoubleCoinsSale"},
                                                     {E::NoAds, "NoAds"},
                                                     {E::SubscriptionWeekly, "SubscriptionWeekly"},
                                                     {E::SubscriptionMonthly, "SubscriptionMonthly"},
                                                     {E::SubscriptionYearly, "SubscriptionYearly"}};
    // The static table outlives the call, so the returned span stays valid.
    return names;
}
