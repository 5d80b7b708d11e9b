#pragma once
#include <memory>
#include <optional>

#include "guikit/scroll/UIScrollView.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "progression/Timer.h"

// What the paging scroll view and the leaderboard view share: children laid
// out at a fixed interval along the scroll axis, a selected index, and a
// timed scroll that brings a row to the centre mark.
class CellScrollView : public UIScrollView {
public:
    engine::Ref<engine::Transform> snapTransform;
    engine::Ref<engine::Transform> centerTransform;
    float swipeThresholdDistance = 0.0f;
    float cellsInterval = 0.0f;
    float cellOffset = 0.0f;
    float activeCellScale = 1.0f;
    float inactiveCellScale = 1.0f;

    template <class V>
    void Fields(V& v) {
        UIScrollView::Fields(v);
        v("snapTransform", snapTransform);
        v("centerTransform", centerTransform);
        v("swipeThresholdDistance", swipeThresholdDistance);
        v("cellsInterval", cellsInterval);
        v("cellOffset", cellOffset);
        v("activeCellScale", activeCellScale);
        v("inactiveCellScale", inactiveCellScale);
    }

    engine::Event<int> OnContentIndexChange;

    void Awake() override;
    void OnDestroy() override;

    int SelectedIndex() const { return selectedIndex; }
    // Raises OnContentIndexChange when the value changes.
    void SetSelectedIndex(int value);
    float CellsInterval() const { return cellsInterval; }
    void SetCellsInterval(float value) { cellsInterval = value < 0.0f ? 0.0f : value; }
    float CellOffset() const { return cellOffset; }
    void SetCellOffset(float value) { cellOffset = value < 0.0f ? 0.0f : value; }
    engine::Transform* SnapTransform() const { return snapTransform.get(); }
    Timer* ScrollTimer() const { return scrollTimer.get(); }
    int CountCells() const { return countCells; }
    // The content length follows the count.
    virtual void SetCountCells(int value);
    float ContentOffsetValueCached() const { return contentOffsetValue; }
    float SignDirection() const { return signDirection; }

    // Lays the children out from the first, which takes the active scale.
    void ResetContainer();
    // Lays the children out around `index` (clamped to the last child),
    // which takes the active scale, and brings it to the start.
    void SelectIndex(int index);

    float SwipeThreshold() const override { return swipeThresholdDistance; }
    // Every content move drops the selection.
    void FireOnContentPositionChangedEvent() override;

protected:
    // Where the content must be for the row to sit at the centre mark.
    float CentredOffset(engine::Transform* row, float rowSize, float offset) const;
    // Starts the timed scroll to `finish`; a velocity of 0 is taken as 0.1.
    void StartTimedScroll(float finish, float velocity, const engine::AnimationCurve* curve,
                          engine::Action<> finishCallback);
    struct ScrollStep {
        float value = 0.0f;  // the position of this step before the limit
        bool arrived = false;
    };
    // Advances a running timed scroll by dt and moves the content; nothing
    // when no scroll runs. On arrival the caller runs ScrollTimer_OnFinished
    // once its own step is done.
    std::optional<ScrollStep> StepTimedScroll(float dt);
    // A limit on the scrolled position; none by default.
    virtual float ClampScrolled(float value) const { return value; }
    // The timed scroll has arrived.
    virtual void ScrollTimer_OnFinished();
    bool IsScrolling() const { return scrollTimer && scrollTimer->IsStarted(); }

    int selectedIndex = -1;
    float signDirection = -1.0f;
    int countCells = 0;
    std::unique_ptr<Timer> scrollTimer;
    std::optional<engine::AnimationCurve> scrollCurve;
    float startScrollPosition = 0.0f;
    float finishScrollPosition = 0.0f;
    engine::Action<> onFinishCallback;
    float contentOffsetValue = 0.0f;
};
