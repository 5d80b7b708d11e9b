/*
 * Lists the ability kinds and supplies their names through an overload whose argument merely
 * selects the enum, so a new kind needs an entry in both.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class FlyingCharacterAbilityType : int { None = 0, Flying = 1, RumblehornAbility = 2 };

inline std::span<const engine::EnumEntry<FlyingCharacterAbilityType>> EnumNames(FlyingCharacterAbilityType) {
    static constexpr engine::EnumEntry<FlyingCharacterAbilityType> names[] = {
        {FlyingCharacterAbilityType::None, "None"},
        {FlyingCharacterAbilityType::Flying, "Flying"},
        {FlyingCharacterAbilityType::RumblehornAbility, "RumblehornAbility"}};
    return names;
}
