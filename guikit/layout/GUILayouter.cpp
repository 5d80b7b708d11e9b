/*
 * Divides an area among child cells and pushes a rect to each of them. The area comes either from
 * Initialize, which uses the screen size, or from a parent cell through RepositionForCell; both
 * end in SetOccupiedPixels, which collects cells if needed and runs UpdateLayout. An orientation
 * change clears the area and the cells, then lays out again at the end of the frame, or after the
 * next OnEnable if the object is inactive. An empty occupiedPixels is what lets Initialize run.
 */
#include "guikit/layout/GUILayouter.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "guikit/screen/GUIOrientationManager.h"
#include "guikit/screen/ScreenDimensions.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GUILayouter);

namespace {
// Add and Remove both build their action here, so the object and method pair is the same in both
// calls.
engine::Action<GUILayouterRotationType> OrientationHandler(GUILayouter* layouter,
                                                           void (GUILayouter::*method)(GUILayouterRotationType)) {
    return {layouter, method};
}
}  // namespace

void GUILayouter::Awake() {
    if (isRootLayouter) {
        GUIOrientationManager::OnDeviceOrientationChanged().Add(
            OrientationHandler(this, &GUILayouter::OnDeviceOrientationChanged));
        // Remembered apart from isRootLayouter, which can change later, so that OnDestroy removes
        // exactly what was added.
        subscribed = true;
    }
    occupiedPixels.reset();
    cells.clear();
}

void GUILayouter::Start() {
    if (isRootLayouter && rotationType != GUILayouterRotationType::Both) {
        gameObject()->SetActive(rotationType == GUIOrientationManager::CurrentRotationType());
    }
    Initialize();
}

void GUILayouter::OnEnable() {
    // Set when the orientation changed while this object could not run a coroutine; the postponed
    // layout starts here.
    if (!isDirty) return;
    isDirty = false;
    StartCoroutine(InitializeAtEndOfFrame());
}

void GUILayouter::OnDestroy() {
    if (!subscribed) return;
    GUIOrientationManager::OnDeviceOrientationChanged().Remove(
        OrientationHandler(this, &GUILayouter::OnDeviceOrientationChanged));
    subscribed = false;
}

engine::Routine GUILayouter::InitializeAtEndOfFrame() {
    co_await engine::EndOfFrame();
    Initialize();
}

void GUILayouter::OnDeviceOrientationChanged(GUILayouterRotationType rotation) {
    // The active state must be settled first, because the test below decides between laying out
    // now and postponing.
    if (rotationType != GUILayouterRotationType::Both) gameObject()->SetActive(rotationType == rotation);
    ResetLayouter();
    if (isActiveAndEnabled()) {
        StartCoroutine(InitializeAtEndOfFrame());
    } else {
        isDirty = true;
    }
}

void GUILayouter::Initialize() {
    // An area that is already set wins, whether it came from a parent cell or an earlier call. If
    // several end-of-frame routines are pending, the first lays out and the others stop here.
    if (occupiedPixels) return;
    const float w = static_cast<float>(ScreenDimensions::Width());
    const float h = static_cast<float>(ScreenDimensions::Height());
    GUILayouterRotationType rotation = rotationType;
    if (rotation == GUILayouterRotationType::Both) rotation = GUIOrientationManager::CurrentRotationType();
    // Width and height are ordered by rotation, not by what the screen reports: 960 by 640 becomes
    // 640 by 960 for a portrait layouter. A rotation that is still Both takes the portrait branch.
    if (rotation == GUILayouterRotationType::Landscape) {
        SetOccupiedPixels({0.0f, 0.0f, std::max(w, h), std::min(w, h)});
    } else {
        SetOccupiedPixels({0.0f, 0.0f, std::min(w, h), std::max(w, h)});
    }
}

void GUILayouter::ResetLayouter() {
    occupiedPixels.reset();
    cells.clear();
}

void GUILayouter::SetOccupiedPixels(const engine::Rect& rect) {
    occupiedPixels = rect;
    // Cells are gathered only when the list is empty, so children added later are noticed after
    // ResetLayouter.
    if (cells.empty()) CollectCells();
    UpdateLayout();
}

void GUILayouter::CollectCells() {
    engine::Transform* own = transform();
    // Child order decides the order of the slices.
    for (int i = 0; i < own->childCount(); ++i) {
        for (GUILayoutCell* cell : own->GetChild(i)->gameObject()->GetComponents<GUILayoutCell>()) {
            cells.emplace_back(cell);
        }
    }
}

void GUILayouter::UpdateLayout() {
    if (cells.empty() || !cells.front() || !occupiedPixels) return;
    const engine::Rect& area = *occupiedPixels;
    const bool horizontal = type == GUILayouterType::Horizontal;
    const int length = static_cast<int>(horizontal ? area.width : area.height);
    const float across = horizontal ? area.height : area.width;

    // The first pass sums what the fixed and relative cells take, each truncated to a whole
    // number, and the weights of the flexible ones. Both sums must be complete before any flexible
    // cell can be sized.
    int fixed = 0;
    float weights = 0.0f;
    bool hasFlexible = false;
    for (const auto& cell : cells) {
        if (!cell) continue;
        switch (cell->Type()) {
            case GUILayoutCellType::FixedSize:
                fixed += static_cast<int>(cell->SizeValue());
                break;
            case GUILayoutCellType::RelativeFixedSize:
                fixed += static_cast<int>(cell->SizeValue() * static_cast<float>(length));
                break;
            case GUILayoutCellType::Flexible:
                hasFlexible = true;
                weights += cell->SizeValue();
                break;
        }
    }
    const int free = length - fixed;
    if (hasFlexible && weights <= 0.0f && free >= 1) {
        CustomDebug::LogError(gameObject()->name() + ": Weights for flexible cells is 0!");
    }

    // Along the axis, slices run from 0 to length, or back from length when inversed; across it
    // they are centred on 0. With length 960, a fixed cell of 100 and weights 1 and 3, free is
    // 860, the extents are 100, 215 and 645, and the centres 50, 207.5 and 637.5.
    int cursor = isInversed ? length : 0;
    for (const auto& ref : cells) {
        GUILayoutCell* cell = ref.get();
        if (!cell) continue;
        float e = 0.0f;
        switch (cell->Type()) {
            case GUILayoutCellType::FixedSize:
                e = cell->SizeValue();
                break;
            // Without weights the flexible cells get nothing rather than a
            // division by zero.
            case GUILayoutCellType::Flexible:
                e = weights > 0.0f ? cell->SizeValue() * static_cast<float>(free) / weights : 0.0f;
                break;
            case GUILayoutCellType::RelativeFixedSize:
                e = cell->SizeValue() * static_cast<float>(length);
                break;
        }
        const float centre = isInversed ? static_cast<float>(cursor) - e / 2.0f : e / 2.0f + static_cast<float>(cursor);
        const engine::Rect rect = horizontal ? engine::Rect(centre - e / 2.0f, -across / 2.0f, e, across)
                                             : engine::Rect(-across / 2.0f, centre - e / 2.0f, across, e);
        // The rect keeps its fraction while the cursor moves by whole units: an extent of 33.3
        // advances it by 33.
        cursor += isInversed ? -static_cast<int>(e) : static_cast<int>(e);
        cell->Reposition(type, rect);
    }
}

void GUILayouter::RepositionForCell(const LayoutCellInfo& info) {
    if (info.type != GUILayouterType::Horizontal && info.type != GUILayouterType::Vertical) return;
    SetOccupiedPixels(info.cellRect);
    // Since slices start at 0, a horizontal layouter anchored Left, or a vertical one anchored
    // Bottom, covers a cell centred on its parent's origin.
    const engine::Vector2 offset = AnchorOffset(info.anchor, info.cellRect.width, info.cellRect.height);
    transform()->SetLocalPosition({offset.x, offset.y, 0.0f});
}
