/*
 * Turns a drag or a timed scroll into a resting place for the content. SetCountCells derives the
 * allowed range from the content length, and GetChildForSnap uses that range to move a snap marker
 * one page from where the drag began. ScrollTo starts a timed scroll that advances only while the
 * owner keeps calling UpdateScroll.
 */
#include "screens/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "guikit/layout/GUILayoutCell.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ScrollView);

namespace {
float& AxisRef(engine::Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
}  // namespace

void ScrollView::SetCountCells(int value) {
    CellScrollView::SetCountCells(value);
    // Horizontal content runs from 0 up to its length, vertical from minus its length up to 0. The
    // base call comes first because contentLength is read here.
    if (scrollDirection == ScrollDirection::Horizontal) {
        minDestination = 0.0f;
        maxDestination = contentLength;
    } else {
        minDestination = -contentLength;
        maxDestination = 0.0f;
    }
}

void ScrollView::UpdateScroll(float deltaTime) {
    OverUpdate();
    if (auto step = StepTimedScroll(deltaTime); step && step->arrived) ScrollTimer_OnFinished();
}

void ScrollView::ScrollTo(GUILayoutCell* finishCell, float offset, float velocity, const engine::AnimationCurve* curve,
                          engine::Action<> finishCallback) {
    const float size = finishCell ? finishCell->SizeValue() : 0.0f;
    const float finish = CentredOffset(finishCell ? finishCell->transform() : nullptr, size, offset);
    StartTimedScroll(finish, velocity, curve, std::move(finishCallback));
}

void ScrollView::ScrollTimer_OnFinished() {
    // Subscribers are told before the base class does its own finishing.
    OnScrollFinish.Invoke();
    CellScrollView::ScrollTimer_OnFinished();
}

int ScrollView::PageShown() const {
    if (selectedIndex >= 0) return selectedIndex;
    if (cellsInterval <= 0.0f) return 0;
    const float toward = scrollDirection == ScrollDirection::Horizontal ? -1.0f : 1.0f;
    // Rounds to the nearest page: a horizontal offset of -390 with an interval of 200 gives 1.95,
    // so page 2.
    const int page = static_cast<int>(std::lround(toward * downOffsetValue / cellsInterval));
    return std::clamp(page, 0, countCells);
}

engine::Transform* ScrollView::GetChildForSnap(float destination) const {
    float target = 0.0f;
    if (isPageScroll) {
        // Every content move drops the selection, so the page is read from
        // where the drag began rather than from the selected index.
        const float axisSign = scrollDirection == ScrollDirection::Horizontal ? 1.0f : -1.0f;
        // Signed position of the page shown. Horizontally, page 2 at interval 200 gives 400; a
        // destination of 450 then targets 600, however short the drag, unless the range ends
        // earlier.
        const float a = cellsInterval * static_cast<float>(PageShown()) * axisSign;
        target = std::clamp(a + engine::Mathf::Sign(destination - a) * cellsInterval,
                            std::min(minDestination, maxDestination), std::max(minDestination, maxDestination));
    }
    if (!snapTransform) return nullptr;
    engine::Vector3 p = snapTransform->localPosition();
    AxisRef(p, Axis()) = target;
    snapTransform->SetLocalPosition(p);
    return snapTransform.get();
}
