#pragma once
#include "guikit/layout/LayoutCellInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/BoxCollider.h"

// Sizes a box collider to its cell, times a factor per axis.
class ColliderResizer : public engine::Component, public ILayoutCellHandler {
public:
    engine::Ref<engine::BoxCollider> boxCollider;  // else the object's own
    float xCoof = 1.0f;
    float yCoof = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("boxCollider", boxCollider);
        v("xCoof", xCoof);
        v("yCoof", yCoof);
    }

    void RepositionForCell(const LayoutCellInfo& info) override;
};
