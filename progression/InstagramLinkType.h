/*
 * Defines a link type whose one value is None, with its table of names.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class InstagramLinkType : int { None = 0 };

inline std::span<const engine::EnumEntry<InstagramLinkType>> EnumNames(InstagramLinkType) {
    static constexpr engine::EnumEntry<InstagramLinkType> names[] = {{InstagramLinkType::None, "None"}};
    return names;
}
