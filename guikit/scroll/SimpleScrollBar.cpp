/*
 * Places a bar sprite between two points in proportion to a scroll view's offset. Layout measures
 * the track and caches its direction and length; each content move then turns the offset into a
 * share from 0 to 1 and positions the bar.
 */
#include "guikit/scroll/SimpleScrollBar.h"

#include <algorithm>
#include <cmath>

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SimpleScrollBar);

void SimpleScrollBar::OnEnable() {
    if (!scrollView) return;
    scrollView->OnContentPositionChange.Add({this, &SimpleScrollBar::OnContentPositionChange});
    subscribedTo = scrollView;
}

void SimpleScrollBar::OnDisable() {
    // Detaches from the view that was subscribed to, even if scrollView has been changed since.
    if (subscribedTo) subscribedTo->OnContentPositionChange.Remove({this, &SimpleScrollBar::OnContentPositionChange});
    subscribedTo = nullptr;
}

void SimpleScrollBar::RepositionForCell(const LayoutCellInfo&) {
    if (!beginTransform || !endTransform || !barSprite) return;
    const engine::Vector3 span = endTransform->position() - beginTransform->position();
    const float length = std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z);
    const float barWidth = barSprite->GetBounds().size().x * barSprite->transform()->lossyScale().x;
    // The bar's centre travels the track less one bar width, so its ends stay on the track. A
    // track of 200 and a bar of 40 give 160.
    scrollLength = length - barWidth;
    // Coinciding end points have no direction, and dividing by their length would fail, so the x
    // axis stands in.
    directionVector = length > 0.0f ? span * (1.0f / length) : engine::Vector3(1, 0, 0);
    barHalfSize = barWidth / 2.0f;
    OnContentPositionChange();
}

void SimpleScrollBar::OnContentPositionChange() {
    if (!scrollView || !scrollView->contentContainer || !beginTransform || !barSprite) return;
    const engine::Vector3 p = scrollView->contentContainer->localPosition();
    float a = 0.0f;
    // ByZ matches neither test, so the bar stays at its start.
    if (scrollView->scrollDirection == ScrollDirection::Vertical) a = -p.y;
    if (scrollView->scrollDirection == ScrollDirection::Horizontal) a = -p.x;
    // A vertical view without isInverse has positive y offsets within its limits, so -p.y is
    // negative and the bar moves only with isInversed set.
    if (isInversed) a = -a;
    // An empty scroll range has nowhere to slide.
    const float t = scrollView->contentLength > 0.0f ? std::clamp(a / scrollView->contentLength, 0.0f, 1.0f) : 0.0f;
    // With contentLength 300 and x at -75, t is 0.25; on the 160 track above the centre lies 20 +
    // 40 = 60 from the begin point.
    barSprite->transform()->SetPosition(beginTransform->position() +
                                        directionVector * (barHalfSize + t * scrollLength));
}
