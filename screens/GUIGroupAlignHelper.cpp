/*
 * Sizes a spacer cell so that a run of sprites sits in the middle of a content cell. Awake fixes
 * the spacer at zero, Start lets one frame pass, and Align then measures from the first renderer's
 * near edge to the last one's far edge, sets the spacer and has the parent's layouter lay out
 * again.
 */
#include "screens/GUIGroupAlignHelper.h"

#include <algorithm>
#include <limits>

#include "guikit/layout/GUILayouter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SpriteKit.h"

ENGINE_REGISTER_COMPONENT(GUIGroupAlignHelper);

void GUIGroupAlignHelper::Awake() {
    if (!groupAlignCell) return;
    groupAlignCell->SetType(GUILayoutCellType::FixedSize);
    groupAlignCell->SetSizeValue(0.0f);
}

void GUIGroupAlignHelper::Start() { StartCoroutine(AlignNextFrame()); }

engine::Routine GUIGroupAlignHelper::AlignNextFrame() {
    co_await engine::NextFrame();
    Align();
}

void GUIGroupAlignHelper::Align() {
    if (!contentCell || !groupFirstRenderer || !groupLastRenderer || !groupAlignCell) return;
    engine::Transform* parent = groupAlignCell->transform()->parent();
    GUILayouter* layouter = parent ? parent->GetComponent<GUILayouter>() : nullptr;
    if (!layouter) return;
    const bool horizontal = alignType == GUIGroupAlignType::Horizontal;
    const engine::Vector3 scale = contentCell->transform()->lossyScale();
    const float s = horizontal ? scale.x : scale.y;
    // Converts the measured extent into the cell's own units; a zero or negative scale gives 0, so
    // the group then counts as having no length.
    const float k = std::clamp(s > 0.0f ? 1.0f / s : s, 0.0f, std::numeric_limits<float>::max());
    const engine::Rect& rect = contentCell->ReceivedRect();
    const float length = horizontal ? rect.width : rect.height;
    const engine::Bounds first = groupFirstRenderer->bounds();
    const engine::Bounds last = groupLastRenderer->bounds();
    const float extent = std::clamp(horizontal ? last.max().x - first.min().x : last.max().y - first.min().y, 0.0f,
                                    std::numeric_limits<float>::max());
    // SetSizeValue doubles a fixed cell again in retina mode.
    const float r = engine::SpriteKit::IsRetina() ? 2.0f : 1.0f;
    // Half of the free length goes in front of the group. With length 400, extent 100, scale 0.5
    // and no additional size, k is 2 and the spacer (400 - 200) / 2 = 100; in retina mode 50 is
    // passed on and doubled back to 100. The value passed stays between 0 and half the length.
    const float size =
        std::clamp(alignValueAdditionalSize + (length - k * extent) * 0.5f / r, 0.0f, std::max(0.0f, length * 0.5f));
    groupAlignCell->SetSizeValue(size);
    layouter->UpdateLayout();
}
