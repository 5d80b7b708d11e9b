/*
 * Numbers the currencies and names them for generic enum code; each enumerator needs a matching
 * row in the table.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class CurrencyType : int {
    None = 0,
    Coins = 1,
    Gems = 2,
};

inline std::span<const engine::EnumEntry<CurrencyType>> EnumNames(CurrencyType) {
    using E = CurrencyType;
    static constexpr engine::EnumEntry<E> names[] = {{E::None, "None"}, {E::Coins, "Coins"}, {E::Gems, "Gems"}};
    return names;
}
