#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The coin multiplier a money popup offers; stored as its number.
enum class GUIMoneyPopupMultiplierType : int { None = 0, X2 = 1, X4 = 2, X6 = 3, X8 = 4 };

inline std::span<const engine::EnumEntry<GUIMoneyPopupMultiplierType>> EnumNames(GUIMoneyPopupMultiplierType) {
    using M = GUIMoneyPopupMultiplierType;
    static constexpr engine::EnumEntry<M> names[] = {
        {M::None, "None"}, {M::X2, "X2"}, {M::X4, "X4"}, {M::X6, "X6"}, {M::X8, "X8"}};
    return names;
}
