/*
 * Pairs each clock state with its text name. The table is static, so the span from EnumNames stays
 * valid after the call; a new state needs its own entry there to have a name.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The device clock against the time server.
enum class TimeState : int { None = 0, Normal = 1, Cheated = 2, Undefined = 3 };

inline std::span<const engine::EnumEntry<TimeState>> EnumNames(TimeState) {
    static constexpr engine::EnumEntry<TimeState> names[] = {{TimeState::None, "None"},
                                                             {TimeState::Normal, "Normal"},
                                                             {TimeState::Cheated, "Cheated"},
                                                             {TimeState::Undefined, "Undefined"}};
    return names;
}
