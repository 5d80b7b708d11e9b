#pragma once
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/LayoutCellInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/BoxCollider.h"

// Sizes a box collider to its cell, or to another cell's slice with the box
// centred on that cell.
class GUICellColliderSetter : public engine::Component, public ILayoutCellHandler {
public:
    engine::Ref<engine::BoxCollider> boxCollider;  // else the object's own
    engine::Ref<GUILayoutCell> rePositionPlace;
    float sizeMultiplier = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("boxCollider", boxCollider);
        v("rePositionPlace", rePositionPlace);
        v("sizeMultiplier", sizeMultiplier);
    }

    void RepositionForCell(const LayoutCellInfo& info) override;
};
