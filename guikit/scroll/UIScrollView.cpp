/*
 * Turns touches on a background button into movement of a content container. Down records the
 * start of a gesture, OverUpdate runs on each input update, and Up decides between a free throw
 * and a snap. OverUpdate gives a held finger priority over a snap and a snap priority over free
 * movement, and writes positions through SetContentOffsetValue, which also raises the change
 * event. The isDown, isSnap and isInProgress flags carry the state between updates; with none set,
 * the content rests.
 */
#include "guikit/scroll/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/UICamera.h"
#include "platform/input/UIManager.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UIScrollView);

using engine::Vector3;

namespace {
// An index other than 0 or 1 means z, which is what ByZ needs.
float AxisValue(Vector3 v, int index) { return index == 0 ? v.x : (index == 1 ? v.y : v.z); }
void SetComponent(Vector3& v, int index, float value) { (index == 0 ? v.x : (index == 1 ? v.y : v.z)) = value; }
}  // namespace

// [SECTION] Life cycle

void UIScrollView::OnEnable() {
    // Enabling twice must not add the handlers twice, or one input update would move the content
    // two steps.
    if (subscribed) return;
    if (backgroundBtn) {
        backgroundBtn->OnDownUIItem.Add({this, &UIScrollView::Down});
        backgroundBtn->OnUpUIItem.Add({this, &UIScrollView::Up});
    }
    engine::UIManager::OnInputUpdate.Add({this, &UIScrollView::OnInputUpdate});
    subscribed = true;
}

void UIScrollView::OnDisable() {
    if (subscribed) {
        if (backgroundBtn) {
            backgroundBtn->OnDownUIItem.Remove({this, &UIScrollView::Down});
            backgroundBtn->OnUpUIItem.Remove({this, &UIScrollView::Up});
        }
        engine::UIManager::OnInputUpdate.Remove({this, &UIScrollView::OnInputUpdate});
        subscribed = false;
    }
    // Ends a drag or throw, so re-enabling does not continue with stale touch values.
    isDown = false;
    isInProgress = false;
}

// Freezes the content where it is: with these flags down OverUpdate moves nothing, so content past
// a limit does not spring back.
void UIScrollView::Stop() {
    isDown = false;
    isInProgress = false;
    isSnap = false;
}

void UIScrollView::SetBackgroundBtnEnabled(bool enabled) {
    if (!backgroundBtn) return;
    backgroundBtn->SetEnabled(enabled);
    if (auto* collider = backgroundBtn->GetComponent<engine::BoxCollider>())
        collider->SetEnabled(backgroundBtn->enabled());
}

// [SECTION] Offsets and touches

float UIScrollView::ContentOffsetValue() const {
    // Offsets are logical values: with isInverse set, a local coordinate of -30 reads as 30, and
    // the setter turns 30 back into -30.
    if (!contentContainer) return 0.0f;
    const float value = AxisValue(contentContainer->localPosition(), Axis());
    return isInverse ? -value : value;
}

// Does not clamp to the limits, and raises the change event even when the value is the same.
// Without a container there is no event.
void UIScrollView::SetContentOffsetValue(float value) {
    if (!contentContainer) return;
    Vector3 p = contentContainer->localPosition();
    SetComponent(p, Axis(), isInverse ? -value : value);
    contentContainer->SetLocalPosition(p);
    FireOnContentPositionChangedEvent();
}

float UIScrollView::SwipeThreshold() const { return engine::UIManager::SwipeThreshold(); }

// Screen position along the finger's axis. ByZ reads y, so vertical finger travel drives depth.
float UIScrollView::TouchScreenValue(engine::UIItem* item) const {
    const engine::Vector2 p = item->touch().position;
    return AxisZ() == 0 ? p.x : p.y;
}

// Returns the touch in this view's local space. It picks the enabled GUI camera with the greatest
// depth that draws this object's layer; on equal depth the first one found stays. Without such a
// camera it falls back to the raw screen coordinate.
float UIScrollView::CurrentTouchWorldPosition(engine::UIItem* item) const {
    const engine::Vector2 screen = item->touch().position;
    engine::Camera* best = nullptr;
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        const auto* gui = camera->GetComponent<engine::UICamera>();
        if (!gui || !gui->isActiveAndEnabled()) continue;
        if (!engine::LayerMask::Contains(camera->cullingMask, gameObject()->layer())) continue;
        if (!best || camera->depth > best->depth) best = camera;
    }
    if (!best) return AxisZ() == 0 ? screen.x : screen.y;
    // ScreenToWorldPoint needs the distance from the camera, here taken along z to the touched
    // item.
    const float depth = item->transform()->position().z - best->transform()->position().z;
    const Vector3 world = best->ScreenToWorldPoint({screen.x, screen.y, depth});
    return AxisValue(transform()->InverseTransformPoint(world), AxisZ());
}

// [SECTION] Input

void UIScrollView::Down(engine::UIItem* item) {
    if (contentLength <= 0.0f || !item) return;
    startTouchValue = TouchScreenValue(item);
    // Both samples start at the same point, so the first velocity is measured from the press.
    previousTouchWorldValue = cachedTouchWorldValue = CurrentTouchWorldPosition(item);
    beginContentOffsetValue = downOffsetValue = ContentOffsetValue();
    swipeVelocity = snapToLimitsVelocity = 0.0f;
    // Stops a running throw. The drag itself begins once the finger leaves the dead zone in
    // AddChangeInputValue.
    isInProgress = false;
    isDown = true;
    resetChild = false;
}

// Returns the offset the content should move to for the current finger position, and updates the
// velocity used at release.
float UIScrollView::AddChangeInputValue(float current) {
    engine::UIItem* item = backgroundBtn.get();
    if (!item) return current;
    if (momentum) {
        const float t = CurrentTouchWorldPosition(item);
        swipeVelocity = t - previousTouchWorldValue;
        // Without movement since the last update, the velocity is taken from the last different
        // sample. Touches at 0, 10 and 10 give 10 both times, so an update without new touch data
        // does not cancel the throw.
        if (swipeVelocity == 0.0f) swipeVelocity = t - cachedTouchWorldValue;
        if (limitedMaxVelocity && std::fabs(swipeVelocity) > maxVelocity) {
            swipeVelocity = swipeVelocity < 0.0f ? -maxVelocity : maxVelocity;
        }
        if (t != previousTouchWorldValue) cachedTouchWorldValue = previousTouchWorldValue;
        previousTouchWorldValue = t;
    }
    float delta = TouchScreenValue(item) - startTouchValue;
    // Measured on the raw finger travel, before speedCoof. Once per gesture, presses on child
    // items are cleared so that a swipe does not end as a click.
    if (!resetChild && std::fabs(delta) > SwipeThreshold()) {
        engine::UIManager::ClearChildPresses(item);
        resetChild = true;
    }
    if (isMapScroll) delta *= speedCoof;
    if (!isInProgress) {
        if (std::fabs(delta) <= SWIPE_THRESHOLD) return current;
        isInProgress = true;
        // Takes the dead zone out of the drag so the content does not jump. Starting at 100 with
        // delta 3, the base becomes 97 and the target is still 100; at delta 8 it is 105.
        beginContentOffsetValue -= delta;
    }
    const float a = std::clamp(INPUT_CHANGE_APPLY_FACTOR, 0.0f, 1.0f);
    // Moves part of the way to the target on each update: from 100 towards 105 with a factor of
    // 0.5 gives 102.5.
    return (delta + beginContentOffsetValue) * a + current * (1.0f - a);
}

// One linear step of decay. With dt 0.02, a rate of 5 turns 50 into 45 and a rate of 30 turns it
// into 20. A step of dt * rate at or above 1 gives 0, so the velocity never changes sign.
float UIScrollView::Damped(float value, float dt, float rate) {
    const float x = dt * rate;
    return value * (x < 0.0f ? 1.0f : 1.0f - std::min(x, 1.0f));
}

void UIScrollView::OverUpdate() {
    const float pos = ContentOffsetValue();
    const float min = MinLimit();
    const float max = MaxLimit();
    const float dt = engine::UIManager::deltaTime();
    if (isDown) {
        float v = AddChangeInputValue(pos);
        // Still inside the dead zone: nothing is written and no event is raised.
        if (!isInProgress) return;
        if (v < min) {
            // Rubber band: a factor of 1 halves the overshoot, so -10 against a limit of 0 becomes
            // -5, and a factor of 2 leaves -7.5.
            v -= 0.5f * (v - min) / leftLimitFactor;
            // Past a limit a release should spring back, not throw further, so the velocity is
            // dropped.
            swipeVelocity = 0.0f;
            // A factor below 0.5 would push the value back beyond the limit, so it stops there.
            if (v > min) v = min;
        } else if (v > max) {
            v -= 0.5f * (v - max) / rightLimitFactor;
            swipeVelocity = 0.0f;
        }
        SetContentOffsetValue(v);
        return;
    }
    if (isSnap) {
        currentSnapVelocity = Damped(currentSnapVelocity, dt, TIME_FACTOR_FOR_MOVE_CONTENT_INSIDE_LIMITS);
        // Forcing the small remainder to 0 makes the progress below exactly 1, which ends the snap
        // on its target.
        if (std::fabs(currentSnapVelocity) < VELOCITY_FOR_END_MOVE_CONTENT_INSIDE_LIMITS) currentSnapVelocity = 0.0f;
        // Progress is the share of the starting velocity already lost. A start of 40 damped to 30
        // gives 0.25, so a snap from 0 to 200 stands at 50. The starting velocity must not be
        // zero.
        const float p = 1.0f - currentSnapVelocity / startSnapVelocity;
        const float c = std::clamp(p, 0.0f, 1.0f);
        const float v = toSnapValue * c + fromSnapValue * (1.0f - c);
        if (p >= 1.0f) {
            // The state is cleared and the position written before the event, so a handler may
            // start another scroll without having it undone.
            swipeVelocity = 0.0f;
            isInProgress = false;
            isSnap = false;
            SetContentOffsetValue(v);
            OnFinishedSnap.Invoke(snapItem.get());
            return;
        }
        SetContentOffsetValue(v);
        return;
    }
    if (!isInProgress) return;
    const float s = swipeVelocity;
    if (!OutsideLimits(min, max, pos)) {
        swipeVelocity = Damped(s, dt, TIME_FACTOR_FOR_MOVE_CONTENT_INSIDE_LIMITS);
        if (std::fabs(swipeVelocity) < VELOCITY_FOR_END_MOVE_CONTENT_INSIDE_LIMITS) {
            swipeVelocity = 0.0f;
            isInProgress = false;
        }
        // Moves by the velocity from before damping. A velocity of 10 with dt 0.025 and
        // scrollSpeed 40 moves the content by 10.
        SetContentOffsetValue(pos + s * dt * scrollSpeed);
    } else if (std::fabs(s) > 0.0f) {
        // Past a limit the throw is damped at its own rate. isInProgress stays set, so once the
        // velocity is 0 the spring-back below takes over.
        swipeVelocity = Damped(s, dt, TIME_FACTOR_FOR_MOVE_CONTENT_OUTSIDE_LIMITS);
        if (std::fabs(swipeVelocity) < VELOCITY_FOR_END_MOVE_CONTENT_OUTSIDE_LIMITS) swipeVelocity = 0.0f;
        SetContentOffsetValue(pos + s * dt * scrollSpeed);
    } else {
        const float target = pos < min ? min : max;
        // SmoothDamp keeps its speed in snapToLimitsVelocity between updates, so that field must
        // not be reset while the content is returning.
        float v = engine::Mathf::SmoothDamp(pos, target, snapToLimitsVelocity, smoothTime,
                                            std::numeric_limits<float>::infinity(), dt);
        // Once the return is slow enough the content is put exactly on the limit. A small
        // overshoot that never reaches this speed is closed in one step.
        if (std::fabs(snapToLimitsVelocity) < VELOCITY_FOR_END_MOVE_CONTENT_TO_ONE_OF_LIMITS) {
            snapToLimitsVelocity = 0.0f;
            isInProgress = false;
            v = target;
            SetContentOffsetValue(v);
            // Completes the snap that Up announced without starting, when the throw was heading
            // past a limit.
            if (snap && !snapFirstLast) OnFinishedSnap.Invoke(snapItem.get());
            return;
        }
        SetContentOffsetValue(v);
    }
}

// A release without a matching press is ignored, as happens after Stop or ScrollTo has ended the
// drag.
void UIScrollView::Up(engine::UIItem* item) {
    if (!isDown) return;
    isDown = false;
    // Lets OverUpdate carry on with the throw, or with the return from beyond a limit.
    isInProgress = true;
    swipeVelocity *= SWIPE_VELOCITY_FACTOR;
    const float moved = item ? std::fabs(TouchScreenValue(item) - startTouchValue) : 0.0f;
    if (moved > SwipeThreshold()) {
        if (!snap) return;
        const float min = MinLimit();
        const float max = MaxLimit();
        const float dest = CalculateDestinationValue(swipeVelocity, min, max);
        // The content must sit at minus a child's position to bring that child to the origin. A
        // destination of -230 looks near 230 and finds the child at 200, which then snaps to -200.
        snapItem = GetChildForSnap(-dest);
        const bool outside = OutsideLimits(min, max, dest);
        // The throw is left to overshoot and spring back; OverUpdate raises the finish event at
        // the limit.
        if (outside && !snapFirstLast) {
            OnStartSnap.Invoke(snapItem.get());
            return;
        }
        float speed = std::max(std::fabs(swipeVelocity), 1.0f);
        // When the first or last child may be snapped to, the speed is the predicted overshoot,
        // which is above zero because the destination lies strictly outside.
        if (outside) speed = dest < min ? std::fabs(dest - min) : std::fabs(dest - max);
        StartSnap(snapItem.get(), speed);
        OnStartSnap.Invoke(snapItem.get());
        return;
    }
    snapItem = GetChildForSnap(0.0f);
    // A release within the threshold is not a swipe, so listeners get null instead of an item.
    OnFinishedSnap.Invoke(nullptr);
}

// Without an item the target is the current offset: the snap runs its course without moving the
// content and still raises its finish event.
void UIScrollView::StartSnap(engine::Transform* item, float speed) {
    startSnapVelocity = currentSnapVelocity = speed;
    fromSnapValue = ContentOffsetValue();
    // Children are measured along AxisZ, so with ByZ a child's y position sets the depth of the
    // content.
    toSnapValue = item ? -AxisValue(item->localPosition(), AxisZ()) : fromSnapValue;
    swipeVelocity = snapToLimitsVelocity = 0.0f;
    isInProgress = false;
    isSnap = true;
}

void UIScrollView::ScrollTo(engine::Transform* item, float velocity) {
    snapItem = item;
    // At least 1, because progress is divided by the starting velocity. With the default end
    // velocity of 1, a start of 1 falls below it after one damped step, so the content lands at
    // once.
    StartSnap(item, std::max(std::fabs(velocity), 1.0f));
    isDown = false;
    OnStartSnap.Invoke(item);
}

// [SECTION] Throws and snapping

float UIScrollView::CalculateDestinationValue(float velocity, float min, float max) const {
    // A frame without time would never end the throw: simulate on a fixed
    // step instead, and never for ever.
    float dt = engine::UIManager::deltaTime();
    // Written as a negated test so that NaN takes the fixed step too.
    if (!(dt > 0.0f)) dt = kSimulationStep;
    float pos = ContentOffsetValue();
    float v = velocity;
    float previous = pos;
    bool lastOutside = false;
    for (int step = 0; step < kMaxSimulationSteps; ++step) {
        // With paging on, the throw may travel at most pageSize from where the finger went down,
        // and may not continue from beyond a limit. With pageSize 100 and positions 60, 95 and 120
        // from the press, 95 is returned.
        if (step > 0 && pageSize > 0 &&
            (std::fabs(pos - downOffsetValue) > static_cast<float>(pageSize) || lastOutside)) {
            pos = previous;  // the step that went too far is undone
            break;
        }
        const bool outside = OutsideLimits(min, max, pos);
        const float rate =
            outside ? TIME_FACTOR_FOR_MOVE_CONTENT_OUTSIDE_LIMITS : TIME_FACTOR_FOR_MOVE_CONTENT_INSIDE_LIMITS;
        const float stop =
            outside ? VELOCITY_FOR_END_MOVE_CONTENT_OUTSIDE_LIMITS : VELOCITY_FOR_END_MOVE_CONTENT_INSIDE_LIMITS;
        previous = pos;
        // The same order as in OverUpdate, moving first and damping after; changing one without
        // the other would make the prediction miss.
        pos += dt * v * scrollSpeed;
        v = Damped(v, dt, rate);
        lastOutside = outside;
        if (std::fabs(v) < stop) break;
    }
    return pos;
}

// Returns the active child nearest to the given position in the container's local space. On equal
// distance the earlier child wins, and without active children the result is null.
engine::Transform* UIScrollView::GetChildForSnap(float destination) const {
    if (!contentContainer) return nullptr;
    engine::Transform* best = nullptr;
    float bestDistance = 0.0f;
    for (int i = 0; i < contentContainer->childCount(); ++i) {
        engine::Transform* child = contentContainer->GetChild(i);
        if (!child->gameObject()->activeSelf()) continue;
        const float distance = std::fabs(AxisValue(child->localPosition(), AxisZ()) - destination);
        if (!best || distance < bestDistance) {
            best = child;
            bestDistance = distance;
        }
    }
    return best;
}
