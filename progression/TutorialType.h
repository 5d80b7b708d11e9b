/*
 * Names the obstacle tutorials and lists their names for lookup by enum type.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// The obstacle tutorials.
enum class TutorialType : int {
    None = 0,
    Elk = 1,
    Mushroom = 2,
    KillerWhale = 3,
    Snowman = 4,
    Archer = 5,
    WalrusSeal = 6,
};

// The argument only selects the overload; its value is ignored.
inline std::span<const engine::EnumEntry<TutorialType>> EnumNames(TutorialType) {
    using T = TutorialType;
    // Static storage keeps the returned span valid after the call.
    static constexpr engine::EnumEntry<T> names[] = {
        {T::None, "None"},       {T::Elk, "Elk"},       {T::Mushroom, "Mushroom"},    {T::KillerWhale, "KillerWhale"},
        {T::Snowman, "Snowman"}, {T::Archer, "Archer"}, {T::WalrusSeal, "WalrusSeal"}};
    return names;
}
