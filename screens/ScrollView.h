#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "screens/CellScrollView.h"

class GUILayoutCell;

// The paging scroll view: children at a fixed interval, the selected one
// scaled apart, a swipe moves one page, and a timed scroll brings a layout
// cell to the centre mark. Templates carry it; its owner drives the timed
// scroll through UpdateScroll.
class ScrollView : public CellScrollView {
public:
    bool isPageScroll = false;
    bool useCurve = false;

    template <class V>
    void Fields(V& v) {
        CellScrollView::Fields(v);
        v("isPageScroll", isPageScroll);
        v("useCurve", useCurve);
    }

    engine::Event<> OnScrollFinish;

    void SetCountCells(int value) override;
    float MinDestination() const { return minDestination; }
    float MaxDestination() const { return maxDestination; }

    void UpdateScroll(float deltaTime);
    void ScrollTo(GUILayoutCell* finishCell, float offset, float velocity, const engine::AnimationCurve* curve,
                  engine::Action<> finishCallback);
    void CreateList() {}

    engine::Transform* GetChildForSnap(float destination) const override;

protected:
    void ScrollTimer_OnFinished() override;

private:
    // The page the content showed when the drag began.
    int PageShown() const;

    float minDestination = -1.0f;
    float maxDestination = -1.0f;
};
