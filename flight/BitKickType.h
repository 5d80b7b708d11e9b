/*
 * Names four outcomes of a swing and pairs each with its text in a static table, which EnumNames
 * returns as a span.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

// How the bear's swing met the penguin.
enum class BitKickType : int { NONE = 0, MISS = 1, NORMAL = 2, AMAZING = 3 };

inline std::span<const engine::EnumEntry<BitKickType>> EnumNames(BitKickType) {
    using K = BitKickType;
    static constexpr engine::EnumEntry<K> names[] = {
        {K::NONE, "NONE"}, {K::MISS, "MISS"}, {K::NORMAL, "NORMAL"}, {K::AMAZING, "AMAZING"}};
    return names;
}
