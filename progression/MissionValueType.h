/*
 * A choice between two int values, with a name table that EnumNames selects by the type of its
 * unused argument.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class MissionValueType : int {
    CalculatedValue = 0,
    FixedValue = 1,
};

inline std::span<const engine::EnumEntry<MissionValueType>> EnumNames(MissionValueType) {
    using E = MissionValueType;
    /* Static storage keeps the returned span valid. */
    static constexpr engine::EnumEntry<E> names[] = {{E::CalculatedValue, "CalculatedValue"},
                                                     {E::FixedValue, "FixedValue"}};
    return names;
}
