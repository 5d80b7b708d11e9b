/*
 * Defines the kinds of finishing scene and the text names under which template data refers to
 * them.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class FatalityType : int { None = 0, Ninja = 1, Shark = 2, Twerk = 3 };

/* The unnamed argument only selects the overload; the table is static, so the returned span stays
   valid. */
inline std::span<const engine::EnumEntry<FatalityType>> EnumNames(FatalityType) {
    static constexpr engine::EnumEntry<FatalityType> names[] = {{FatalityType::None, "None"},
                                                                {FatalityType::Ninja, "Ninja"},
                                                                {FatalityType::Shark, "Shark"},
                                                                {FatalityType::Twerk, "Twerk"}};
    return names;
}
