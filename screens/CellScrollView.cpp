/*
 * Lays children out at a fixed interval along one axis and moves the content over time.
 * ResetContainer and SelectIndex set positions and scales, both using the sign that ResetContainer
 * derives from the scroll direction. For a timed scroll, a derived class calls StartTimedScroll,
 * then StepTimedScroll with each time step, and ScrollTimer_OnFinished once a step reports
 * arrival. The timer exists from Awake to OnDestroy; outside that span no scroll runs.
 */
#include "screens/CellScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/sprites/SpriteKit.h"

using engine::Vector3;

namespace {
float& AxisRef(Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
float AxisOf(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
}  // namespace

void CellScrollView::Awake() {
    // The spacing is doubled before ResetContainer places the children with it.
    if (engine::SpriteKit::IsRetina()) {
        cellsInterval *= 2.0f;
        cellOffset *= 2.0f;
    }
    ResetContainer();
    scrollTimer = std::make_unique<Timer>(1.0f, false);
}

void CellScrollView::OnDestroy() {
    scrollTimer.reset();
    onFinishCallback = nullptr;
}

void CellScrollView::SetSelectedIndex(int value) {
    // Only this setter raises the event; ResetContainer and SelectIndex write the field directly
    // and stay silent.
    if (value == selectedIndex) return;
    selectedIndex = value;
    OnContentIndexChange.Invoke(value);
}

void CellScrollView::SetCountCells(int value) {
    countCells = std::max(value, 0);
    contentLength = cellsInterval * static_cast<float>(countCells);
}

void CellScrollView::ResetContainer() {
    if (scrollDirection == ScrollDirection::Horizontal) signDirection = 1.0f;
    if (scrollDirection == ScrollDirection::Vertical) signDirection = -1.0f;
    if (isInverse) signDirection = -signDirection;
    if (!contentContainer) return;
    const int axis = Axis();
    const int count = contentContainer->childCount();
    for (int k = 0; k < count; ++k) {
        engine::Transform* child = contentContainer->GetChild(k);
        Vector3 p = child->localPosition();
        // The extra offset is added once, after the first child. With an interval of 100 and an
        // offset of 20 the children sit at 0, 120, 220 and 320, times the sign.
        AxisRef(p, axis) =
            (cellsInterval * static_cast<float>(k) + cellOffset * static_cast<float>(std::min(k, 1))) * signDirection;
        child->SetLocalPosition(p);
        const float s = k == 0 ? activeCellScale : inactiveCellScale;
        child->SetLocalScale({s, s, s});
    }
    const float z = contentContainer->localPosition().z;
    contentContainer->SetLocalPosition({0.0f, 0.0f, z});
    if (snapTransform) snapTransform->SetLocalPosition({0.0f, 0.0f, z});
    // Counts the steps between children, so 5 children at 100 give a length of 400. An empty
    // container passes -1, which SetCountCells raises to 0.
    SetCountCells(count - 1);
    selectedIndex = 0;
}

void CellScrollView::SelectIndex(int index) {
    if (!contentContainer) return;
    const int count = contentContainer->childCount();
    if (count == 0) return;
    // Past the last child would place the content beyond every child.
    index = std::clamp(index, 0, count - 1);
    selectedIndex = index;
    const int axis = Axis();
    for (int k = 0; k < count; ++k) {
        engine::Transform* child = contentContainer->GetChild(k);
        // The selected child has a gap on both sides. With interval 100, offset 20 and index 1,
        // the children sit at 0, 120, 240 and 340.
        const float gaps = k > index ? 2.0f : (k == index ? 1.0f : 0.0f);
        Vector3 p = child->localPosition();
        AxisRef(p, axis) = (cellsInterval * static_cast<float>(k) + cellOffset * gaps) * signDirection;
        child->SetLocalPosition(p);
        const float s = k == index ? activeCellScale : inactiveCellScale;
        child->SetLocalScale({s, s, s});
    }
    Vector3 c = contentContainer->localPosition();
    // Cancels the selected child's own position: at index 1 it sits at 120 and the content moves
    // to -120, both times the sign.
    AxisRef(c, axis) = -signDirection * (cellOffset + cellsInterval * static_cast<float>(index));
    contentContainer->SetLocalPosition(c);
}

void CellScrollView::FireOnContentPositionChangedEvent() {
    // The cached offset is refreshed first, so index listeners already read the new position.
    if (contentContainer) contentOffsetValue = AxisOf(contentContainer->localPosition(), Axis());
    SetSelectedIndex(-1);
    UIScrollView::FireOnContentPositionChangedEvent();
}

float CellScrollView::CentredOffset(engine::Transform* row, float rowSize, float offset) const {
    const int axis = AxisZ();
    const float centre = centerTransform ? AxisOf(centerTransform->localPosition(), axis) : 0.0f;
    const float at = row ? AxisOf(row->localPosition(), axis) : 0.0f;
    // A row at 300 of size 80, with the mark at 0 and an offset of 10, gives 0 - 300 - 40 + 10 =
    // -330.
    return centre - at - rowSize * 0.5f + offset;
}

void CellScrollView::StartTimedScroll(float finish, float velocity, const engine::AnimationCurve* curve,
                                      engine::Action<> finishCallback) {
    if (curve)
        scrollCurve = *curve;
    else
        scrollCurve.reset();
    startScrollPosition = ContentOffsetValue();
    finishScrollPosition = finish;
    // Time is distance over speed, so 300 at 150 takes 2. The lower bound also keeps a zero or
    // negative velocity out of the division.
    const float speed = std::clamp(velocity, 0.1f, std::numeric_limits<float>::max());
    if (!scrollTimer) return;
    scrollTimer->SetMaxTime(std::fabs(finish - startScrollPosition) / speed);
    scrollTimer->Start();
    // Replaces the callback of a scroll still under way, which is then not called.
    onFinishCallback = std::move(finishCallback);
}

std::optional<CellScrollView::ScrollStep> CellScrollView::StepTimedScroll(float dt) {
    if (!IsScrolling()) return std::nullopt;
    // The timer moves first so that the last step lands on the target
    // before the arrival is announced.
    scrollTimer->Update(dt);
    // A timer that stopped in this update counts as 1. With a curve, the scroll ends on the target
    // only if the curve is 1 there.
    float t = scrollTimer->IsStarted() ? scrollTimer->CurrentT() : 1.0f;
    if (scrollCurve) t = scrollCurve->Evaluate(t);
    const float value = startScrollPosition + t * (finishScrollPosition - startScrollPosition);
    SetContentOffsetValue(ClampScrolled(value));
    return ScrollStep{value, !scrollTimer->IsStarted()};
}

void CellScrollView::ScrollTimer_OnFinished() {
    // Emptied before the call, so a callback that starts another scroll keeps the new one's
    // callback.
    engine::Action<> callback = std::move(onFinishCallback);
    onFinishCallback = nullptr;
    if (callback) callback();
}
