/*
 * Tells a gift cell's day apart as past, present or coming; together with the cell type it selects
 * a DailyGiftCellInfo.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class DailyGiftCellDayType : int {
    None = 0,
    Previous = 1,
    Current = 2,
    Next = 3,
};

inline std::span<const engine::EnumEntry<DailyGiftCellDayType>> EnumNames(DailyGiftCellDayType) {
    using E = DailyGiftCellDayType;
    static constexpr engine::EnumEntry<E> names[] = {
        {E::None, "None"}, {E::Previous, "Previous"}, {E::Current, "Current"}, {E::Next, "Next"}};
    return names;
}
