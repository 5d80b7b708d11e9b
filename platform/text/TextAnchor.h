/*
 * Gives a text block's nine alignments values that split into row and column by division, and a
 * table pairing each with its name.
 */
#pragma once
#include "platform/core/EnumNames.h"

namespace engine {

// Alignment of a text block: row = value / 3 (upper, middle, lower),
// column = value % 3 (left, centre, right).
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
// The unnamed argument only selects the overload by its type. The table is static, so the returned
// span stays valid after the call.
inline std::span<const EnumEntry<TextAnchor>> EnumNames(TextAnchor) {
    static constexpr EnumEntry<TextAnchor> names[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
    return names;
}

}  // namespace engine
