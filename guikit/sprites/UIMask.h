#pragma once
#include "guikit/layout/LayoutCellInfo.h"
#include "platform/sprites/UIMaskBase.h"

// The kit's mask as a layout-cell entry: it takes the cell's size.
class UIMask : public engine::UIMaskBase, public ILayoutCellHandler {
public:
    void RepositionForCell(const LayoutCellInfo& info) override {
        size = {info.cellRect.width, info.cellRect.height};
        Rebuild();
    }
};
