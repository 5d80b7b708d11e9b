/*
 * Every frame, sizes the two masks from the strip's current width and sets them against the
 * window's side edges, so they follow both a new strip layout and a moved window.
 */
#include "screens/bigboard/BigboardMaskController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BigboardMaskController);

void BigboardMaskController::Update() {
    if (spritePositionizer) SetMaskWidthWithContentLength(spritePositionizer->MapRect().width);
}

void BigboardMaskController::SetMaskWidthWithContentLength(float length) {
    if (!mainViewRect) return;
    const engine::Vector3 view = mainViewRect->transform()->position();
    const engine::Vector2 size = mainViewRect->size;
    const LayoutCellInfo cell{GUILayouterType::Horizontal, AnchorType::Bottom,
                              engine::Rect(0.0f, 0.0f, length, size.y * MASK_OFFSET_MULTIPLIER)};
    if (leftMask) {
        leftMask->RepositionForCell(cell);
        const float z = leftMask->transform()->position().z;
        // For a mask centred on its position, this puts its inner edge on the window's edge:
        // window centre 0, width 10 and mask width 30 give -20, so it covers -35 to -5.
        leftMask->transform()->SetPosition({view.x - size.x / 2.0f - leftMask->size.x / 2.0f, view.y, z});
    }
    if (rightMask) {
        rightMask->RepositionForCell(cell);
        const float z = rightMask->transform()->position().z;
        rightMask->transform()->SetPosition({view.x + size.x / 2.0f + rightMask->size.x / 2.0f, view.y, z});
    }
}
