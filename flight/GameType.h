/*
 * Pairs the game type values with their text names; the lookup function uses its argument only for
 * overload selection.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class GameType : int { None = 0, PenguinThrow = 1 };

inline std::span<const engine::EnumEntry<GameType>> EnumNames(GameType) {
    static constexpr engine::EnumEntry<GameType> names[] = {{GameType::None, "None"},
                                                            {GameType::PenguinThrow, "PenguinThrow"}};
    return names;
}
