#pragma once
#include "guikit/layout/GUILayoutTypes.h"
#include "platform/math/Rect.h"

// What a layout cell hands its handlers: the parent layouter's axis, the
// cell's anchor and its rectangle in the layouter's space.
struct LayoutCellInfo {
    GUILayouterType type = GUILayouterType::Horizontal;
    AnchorType anchor = AnchorType::Center;
    engine::Rect cellRect;
};

// A component that fits itself into a layout cell.
class ILayoutCellHandler {
public:
    virtual ~ILayoutCellHandler() = default;
    virtual void RepositionForCell(const LayoutCellInfo& info) = 0;
};

// Where content anchored in a cell of size (w, h) sits: on the anchored edge,
// at the centre otherwise.
inline engine::Vector2 AnchorOffset(AnchorType anchor, float w, float h) {
    switch (anchor) {
        case AnchorType::Top:
            return {0.0f, h / 2.0f};
        case AnchorType::Bottom:
            return {0.0f, -h / 2.0f};
        case AnchorType::Left:
            return {-w / 2.0f, 0.0f};
        case AnchorType::Right:
            return {w / 2.0f, 0.0f};
        case AnchorType::Center:
            break;
    }
    return {0.0f, 0.0f};
}
