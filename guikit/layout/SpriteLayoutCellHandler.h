#pragma once
#include "guikit/layout/LayoutCellInfo.h"
#include "platform/core/Component.h"

// Fits the kit sprite (plain, sliced or tiled) on its object into a cell:
// stretched to the cell, or with its size locked, moved to the anchored edge.
class SpriteLayoutCellHandler : public engine::Component, public ILayoutCellHandler {
public:
    bool isLayoutSizeLocked = false;

    template <class V>
    void Fields(V& v) {
        v("isLayoutSizeLocked", isLayoutSizeLocked);
    }

    void RepositionForCell(const LayoutCellInfo& info) override;
};
