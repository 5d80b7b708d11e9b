/*
 * Holds the settings, events and state of a scroll view that works on one logical offset. The
 * offset runs between MinLimit and MaxLimit, whose signs depend on the direction, and isInverse
 * maps it to the container's local coordinate. Pointer handlers and the update step are virtual,
 * so a subclass can change the gesture while keeping the offset functions. Code that moves the
 * container itself should call ContentPositionChangedManually so that listeners such as scroll
 * bars follow.
 */
#pragma once
#include <span>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"

// The values double as vector indices in Axis, so they must stay 0, 1 and 2 for x, y and z.
enum class ScrollDirection : int { Horizontal = 0, Vertical = 1, ByZ = 2 };
inline std::span<const engine::EnumEntry<ScrollDirection>> EnumNames(ScrollDirection) {
    static constexpr engine::EnumEntry<ScrollDirection> names[] = {{ScrollDirection::Horizontal, "Horizontal"},
                                                                   {ScrollDirection::Vertical, "Vertical"},
                                                                   {ScrollDirection::ByZ, "ByZ"}};
    return names;
}

// A content container dragged along one axis behind a background button:
// damped momentum after release, a rubber band and spring-back at the
// limits, and optional snapping to the nearest child. Runs from the UI
// manager's input update.
class UIScrollView : public engine::Component {
public:
    // Negates the container's coordinate on both reading and writing, so the limits keep their
    // meaning.
    bool isInverse = false;
    bool isMapScroll = false;
    // Multiplies finger travel when isMapScroll is set; the default of 0 would then keep a drag
    // from starting.
    float speedCoof = 0.0f;
    // The distance the content can travel, not its full size. At zero or below, presses are
    // ignored.
    float contentLength = 1.0f;
    // Divides the pull of the rubber band, so larger values let the content go further past the
    // lower limit. It must not be zero.
    float leftLimitFactor = 1.0f;
    float rightLimitFactor = 1.0f;
    engine::Ref<engine::Transform> contentContainer;
    engine::Ref<engine::UIItem> backgroundBtn;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    bool momentum = true;
    bool snap = false;
    bool snapFirstLast = false;
    // Caps how far one swipe may be predicted to go when snapping; zero or less means no cap.
    int pageSize = -1;
    float scrollSpeed = 40.0f;
    // Used for the spring-back at a limit; snaps follow the damping of their velocity instead.
    float smoothTime = 0.1f;
    bool limitedMaxVelocity = false;
    float maxVelocity = 50.0f;
    // Dead zone before the content follows the finger. It is separate from SwipeThreshold(), which
    // tells a swipe from a tap.
    float SWIPE_THRESHOLD = 0.02f;
    // Share of the remaining distance covered in one update, clamped to 0 to 1; 1 follows the
    // finger exactly.
    float INPUT_CHANGE_APPLY_FACTOR = 0.5f;
    float SWIPE_VELOCITY_FACTOR = 1.0f;
    // Decay rates per second: at 5, a frame of 0.02 seconds removes a tenth of the velocity.
    float TIME_FACTOR_FOR_MOVE_CONTENT_INSIDE_LIMITS = 5.0f;
    float TIME_FACTOR_FOR_MOVE_CONTENT_OUTSIDE_LIMITS = 30.0f;
    float VELOCITY_FOR_END_MOVE_CONTENT_INSIDE_LIMITS = 1.0f;
    float VELOCITY_FOR_END_MOVE_CONTENT_OUTSIDE_LIMITS = 1.0f;
    float VELOCITY_FOR_END_MOVE_CONTENT_TO_ONE_OF_LIMITS = 5.0f;

    // Throws are simulated on this step when the frame has no time.
    static constexpr float kSimulationStep = 1.0f / 60.0f;
    // Bounds the prediction when the damping rates would never bring the velocity down to its end
    // value.
    static constexpr int kMaxSimulationSteps = 100000;

    // The upper-case tuning values are not visited and keep their defaults unless code sets them.
    template <class V>
    void Fields(V& v) {
        v("isInverse", isInverse);
        v("isMapScroll", isMapScroll);
        v("speedCoof", speedCoof);
        v("contentLength", contentLength);
        v("leftLimitFactor", leftLimitFactor);
        v("rightLimitFactor", rightLimitFactor);
        v("contentContainer", contentContainer);
        v("backgroundBtn", backgroundBtn);
        v("scrollDirection", scrollDirection);
        v("momentum", momentum);
        v("snap", snap);
        v("snapFirstLast", snapFirstLast);
        v("pageSize", pageSize);
        v("scrollSpeed", scrollSpeed);
        v("smoothTime", smoothTime);
        v("limitedMaxVelocity", limitedMaxVelocity);
        v("maxVelocity", maxVelocity);
    }

    engine::Event<> OnContentPositionChange;
    // The item is null when no active child was found.
    engine::Event<engine::Transform*> OnStartSnap;
    // Also raised with null after a release that was not a swipe.
    engine::Event<engine::Transform*> OnFinishedSnap;

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override {
        if (!focused) Stop();
    }

    virtual void Down(engine::UIItem* item);
    virtual void Up(engine::UIItem* item);
    virtual void OverUpdate();
    virtual float SwipeThreshold() const;
    virtual engine::Transform* GetChildForSnap(float destination) const;
    virtual void FireOnContentPositionChangedEvent() { OnContentPositionChange.Invoke(); }

    float ContentOffsetValue() const;
    void SetContentOffsetValue(float value);
    // The axis for fingers and for the layout of children. ByZ uses y here, while Axis gives z for
    // the container's movement.
    int AxisZ() const { return scrollDirection == ScrollDirection::ByZ ? 1 : static_cast<int>(scrollDirection); }
    int Axis() const { return static_cast<int>(scrollDirection); }
    bool IsInverse() const { return isInverse; }
    // Offset 0 is a limit in every direction, so this returns the content to one end of its range.
    void ResetContentPosition() { SetContentOffsetValue(0.0f); }
    void ContentPositionChangedManually() { FireOnContentPositionChangedEvent(); }
    void ScrollTo(engine::Transform* item, float velocity);
    void Stop();
    bool BackgroundBtnEnabled() const { return static_cast<bool>(backgroundBtn); }
    void SetBackgroundBtnEnabled(bool enabled);
    bool IsDown() const { return isDown; }
    bool IsInProgress() const { return isInProgress; }
    bool IsSnap() const { return isSnap; }

    // A value exactly on a limit counts as inside.
    static bool OutsideLimits(float min, float max, float value) { return value < min || value > max; }
    float CalculateDestinationValue(float velocity, float min, float max) const;
    // With contentLength 300, Horizontal runs from -300 to 0 and the other directions from 0 to
    // 300.
    float MinLimit() const { return scrollDirection == ScrollDirection::Horizontal ? -contentLength : 0.0f; }
    float MaxLimit() const { return scrollDirection == ScrollDirection::Horizontal ? 0.0f : contentLength; }

protected:
    float CurrentTouchWorldPosition(engine::UIItem* item) const;
    float AddChangeInputValue(float current);
    void StartSnap(engine::Transform* item, float speed);
    static float Damped(float value, float dt, float rate);

    bool isDown = false;
    bool resetChild = false;
    // Set while a drag has left its dead zone, or while a throw or spring-back is running; a snap
    // uses isSnap instead.
    bool isInProgress = false;
    bool isSnap = false;
    // Finger movement per update in local units, not per second; scrollSpeed and the frame time
    // turn it into distance.
    float swipeVelocity = 0.0f;
    float snapToLimitsVelocity = 0.0f;
    float startTouchValue = 0.0f;
    float previousTouchWorldValue = 0.0f;
    // The last sample that differed from previousTouchWorldValue, used when the finger has not
    // moved since.
    float cachedTouchWorldValue = 0.0f;
    // Shifted when the drag begins, whereas downOffsetValue keeps the offset at the press for the
    // paging limit.
    float beginContentOffsetValue = 0.0f;
    float downOffsetValue = 0.0f;
    float fromSnapValue = 0.0f;
    float toSnapValue = 0.0f;
    // Kept unchanged during a snap, as progress is measured against it.
    float startSnapVelocity = 0.0f;
    float currentSnapVelocity = 0.0f;
    engine::Ref<engine::Transform> snapItem;

private:
    // Goes through the virtual OverUpdate, so a subclass's override runs without subscribing
    // again.
    void OnInputUpdate() { OverUpdate(); }
    float TouchScreenValue(engine::UIItem* item) const;
    bool subscribed = false;
};
