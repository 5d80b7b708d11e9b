/*
 * Defines the enums shared by the layouters, cells and handlers, each with an EnumNames overload
 * that lists its values with their names. The overloads ignore their argument's value and use its
 * type alone to pick the table.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

enum class GUILayouterType : int { Horizontal = 0, Vertical = 1 };
inline std::span<const engine::EnumEntry<GUILayouterType>> EnumNames(GUILayouterType) {
    /* Static storage keeps the returned span valid after the call. */
    static constexpr engine::EnumEntry<GUILayouterType> names[] = {{GUILayouterType::Horizontal, "Horizontal"},
                                                                   {GUILayouterType::Vertical, "Vertical"}};
    return names;
}

/* Both means no restriction for a layouter; as the current rotation it means that none has been
   set yet. */
enum class GUILayouterRotationType : int { Both = 0, Portrait = 1, Landscape = 2 };
inline std::span<const engine::EnumEntry<GUILayouterRotationType>> EnumNames(GUILayouterRotationType) {
    static constexpr engine::EnumEntry<GUILayouterRotationType> names[] = {
        {GUILayouterRotationType::Both, "Both"},
        {GUILayouterRotationType::Portrait, "Portrait"},
        {GUILayouterRotationType::Landscape, "Landscape"}};
    return names;
}

/* Decides how a cell's sizeValue is read: as a length, as a weight, or as a fraction, where 0.25
   of a 960 long area gives 240. */
enum class GUILayoutCellType : int { FixedSize = 0, Flexible = 1, RelativeFixedSize = 2 };
inline std::span<const engine::EnumEntry<GUILayoutCellType>> EnumNames(GUILayoutCellType) {
    static constexpr engine::EnumEntry<GUILayoutCellType> names[] = {
        {GUILayoutCellType::FixedSize, "FixedSize"},
        {GUILayoutCellType::Flexible, "Flexible"},
        {GUILayoutCellType::RelativeFixedSize, "RelativeFixedSize"}};
    return names;
}

/* Top and Bottom act on y, Left and Right on x. */
enum class AnchorType : int { Top = 0, Bottom = 1, Left = 2, Right = 3, Center = 4 };
inline std::span<const engine::EnumEntry<AnchorType>> EnumNames(AnchorType) {
    static constexpr engine::EnumEntry<AnchorType> names[] = {{AnchorType::Top, "Top"},
                                                              {AnchorType::Bottom, "Bottom"},
                                                              {AnchorType::Left, "Left"},
                                                              {AnchorType::Right, "Right"},
                                                              {AnchorType::Center, "Center"}};
    return names;
}
