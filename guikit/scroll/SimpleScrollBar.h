/*
 * Keeps the references and cached track measurements that let a bar follow a scroll view.
 */
#pragma once
#include "guikit/layout/LayoutCellInfo.h"
#include "guikit/scroll/UIScrollView.h"
#include "platform/core/Component.h"
#include "platform/sprites/BaseSprite.h"

// A bar sprite that slides between two points as the scroll view's content
// moves; laid out by its cell.
class SimpleScrollBar : public engine::Component, public ILayoutCellHandler {
public:
    engine::Ref<UIScrollView> scrollView;
    engine::Ref<engine::Transform> beginTransform;
    engine::Ref<engine::Transform> endTransform;
    engine::Ref<engine::BaseSprite> barSprite;
    // Flips the sign of the offset before it is clamped, for content that moves towards positive
    // coordinates.
    bool isInversed = false;

    template <class V>
    void Fields(V& v) {
        v("scrollView", scrollView);
        v("beginTransform", beginTransform);
        v("endTransform", endTransform);
        v("barSprite", barSprite);
        v("isInversed", isInversed);
    }

    void OnEnable() override;
    void OnDisable() override;
    void RepositionForCell(const LayoutCellInfo& info) override;
    void OnContentPositionChange();

private:
    engine::Vector3 directionVector{1, 0, 0};
    // The travel of the bar's centre; 0 until the first layout, which keeps the bar at the begin
    // point.
    float scrollLength = 0.0f;
    float barHalfSize = 0.0f;
    // Remembered so that OnDisable detaches from the right view.
    engine::Ref<UIScrollView> subscribedTo;
};
