/*
 * Places the background sprites in a row, shifts the row through its root and drives the pan. The
 * position arithmetic relies on the root's x being the strip's right end, which
 * RecalculateSpritesPositions sets up. MoveToLeagueCup only records start, target and duration;
 * Update then moves the strip frame by frame until it raises OnMoveEnd and runs the callback.
 * While the component is enabled, the checkpoints' static event sets the pause flag that Update
 * tests.
 */
#include "screens/bigboard/BigboardSpritesPositionizer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SlicedSprite.h"
#include "screens/bigboard/BigboardCheckpointInfo.h"

ENGINE_REGISTER_COMPONENT(BigboardSpritesPositionizer);

namespace {

engine::Vector3 Extents(const engine::BaseSprite* sprite) { return sprite->bounds().extents; }

}  // namespace

void BigboardSpritesPositionizer::OnEnable() {
    BigboardCheckpointInfo::OnLeagueReachingProceed() +=
        {this, &BigboardSpritesPositionizer::BigboardCheckpointInfo_OnLeagueReachingProceed};
}

// The event is static and outlives this component's enabled time, so each subscription from
// OnEnable has to be taken off here.
void BigboardSpritesPositionizer::OnDisable() {
    BigboardCheckpointInfo::OnLeagueReachingProceed() -=
        {this, &BigboardSpritesPositionizer::BigboardCheckpointInfo_OnLeagueReachingProceed};
}

// [SECTION] Layout

void BigboardSpritesPositionizer::RecalculateSpritesPositions() {
    // A new layout drops a running pan: neither OnMoveEnd nor its callback follows.
    isMoving = false;
    if (sprites.empty() || !sprites.front()) return;
    engine::BaseSprite* first = sprites.front().get();
    const engine::Vector3 root = transform()->position();
    first->transform()->SetPosition({root.x - first->bounds().size().x / 2.0f, root.y, root.z});
    if (mainViewRect) {
        const engine::Vector3 view = mainViewRect->transform()->position();
        // The first sprite moves along with the root, so it must be placed before this; the others
        // are then chained from its new position.
        SetStripX(view.x + mainViewRect->size.x / 2.0f);
    }
    engine::BaseSprite* previous = first;
    for (std::size_t i = 1; i < sprites.size(); ++i) {
        engine::BaseSprite* sprite = sprites[i].get();
        // A missing sprite leaves no hole, because previous stays the last sprite placed.
        if (!sprite) continue;
        if (auto* sliced = dynamic_cast<engine::SlicedSprite*>(sprite);
            sliced && mainViewRect && mainViewRect->size.y > 0.0f) {
            sliced->SetDimensions({sliced->dimensions().x, mainViewRect->size.y});
        }
        const engine::Vector3 p = previous->transform()->position();
        // Neighbours overlap a little so that no seam shows. With the previous sprite at 100, half
        // widths 50 and 40, the new one lands at 100 - 50 - 40 + 3 = 13; its right edge, 53,
        // passes the neighbour's left edge, 50, by 3.
        sprite->transform()->SetPosition({p.x - Extents(previous).x - Extents(sprite).x + OVERLAPPING_SIZE, p.y, p.z});
        previous = sprite;
    }
}

engine::Rect BigboardSpritesPositionizer::MapRect() {
    if (sprites.empty() || !sprites.front() || !sprites.back()) return mapRect;
    const engine::BaseSprite* first = sprites.front().get();
    const engine::BaseSprite* last = sprites.back().get();
    const engine::Vector3 f = first->transform()->position();
    const engine::Vector3 l = last->transform()->position();
    // The strip runs leftwards, so right and top come from the first sprite, left and bottom from
    // the last; those between are not measured.
    const float right = f.x + Extents(first).x;
    const float left = l.x - Extents(last).x;
    const float top = f.y + Extents(first).y;
    const float bottom = l.y - Extents(last).y;
    mapRect = engine::Rect::MinMaxRect(left, bottom, right, top);
    return mapRect;
}

void BigboardSpritesPositionizer::ClampMapPosition(bool isFirstTimeBoardShown) {
    if (sprites.empty() || !sprites.front() || !mainViewRect) return;
    const engine::BaseSprite* first = sprites.front().get();
    const float vx = mainViewRect->transform()->position().x;
    const float halfWidth = mainViewRect->size.x / 2.0f;
    const float width = MapRect().width;
    const float firstX = first->transform()->position().x;
    const float firstWidth = first->bounds().size().x;
    if (isFirstTimeBoardShown) {
        // The first showing ignores the current position and puts the strip's left end on the
        // window's left edge: a window from -5 to 5 and a width of 40 give x = 35.
        SetStripX(vx - halfWidth + width);
    } else if (firstX + firstWidth / 2.0f < vx + halfWidth) {
        SetStripX(vx + halfWidth);
    } else if (firstX + firstWidth - width > vx - halfWidth) {
        SetStripX(vx - halfWidth + width);
    }
}

// The sprites are the root's children: moving the root moves the strip.
void BigboardSpritesPositionizer::SetStripX(float x) {
    const engine::Vector3 root = transform()->position();
    transform()->SetPosition({x, root.y, root.z});
}

// [SECTION] Pan

float BigboardSpritesPositionizer::ClampedStripX(float x) {
    const float vx = mainViewRect ? mainViewRect->transform()->position().x : 0.0f;
    const float halfWidth = mainViewRect ? mainViewRect->size.x / 2.0f : 0.0f;
    const float width = MapRect().width;
    // x is a proposed right end of the strip. With a window from -5 to 5 and a strip 40 wide, 3
    // becomes 5, 50 becomes 35, and 20 stays.
    if (x < vx + halfWidth) return vx + halfWidth;
    if (x - width > vx - halfWidth) return vx - halfWidth + width;
    return x;
}

void BigboardSpritesPositionizer::MoveToLeagueCup(BigboardCheckpointInfo* from, BigboardCheckpointInfo* to,
                                                  float fromProgress, float toProgress,
                                                  engine::Action<> finishCallbackParameter, float velocity) {
    // Replaces the callback of a pan still under way, which then ends without calling it.
    finishCallback = std::move(finishCallbackParameter);
    const float vx = mainViewRect ? mainViewRect->transform()->position().x : 0.0f;
    const float s = transform()->position().x;
    const float toX = to ? to->PositionWithProgress(toProgress).x : 0.0f;
    const float fromX = from ? from->PositionWithProgress(fromProgress).x : 0.0f;
    // Both road points are world positions taken with the root at s, so the root must not move
    // between these lines. A point at 20 with the root at 35 and the window's centre at 0 needs
    // the root at 35 - 20 = 15.
    xPositionToMove = ClampedStripX(vx - toX + s);
    // The pan begins from this point, not from where the strip stands now. Both ends are clamped
    // before the duration is computed, so time is spent only on distance the strip can travel.
    previousXPosition = ClampedStripX(vx - fromX + s);
    currentMoveDuration = 0.0f;
    // A zero velocity would make the pan endless.
    moveDuration = velocity > 0.0f ? std::fabs(xPositionToMove - previousXPosition) / velocity : 0.0f;
    isMoving = true;
    isPausing = false;
}

void BigboardSpritesPositionizer::Update() {
    // A paused pan gathers no time, so it resumes from where it stopped.
    if (!isMoving || isPausing) return;
    const float t = currentMoveDuration + engine::Time::deltaTime();
    currentMoveDuration = t;
    // A zero duration, from no velocity or no distance, skips the division and ends the pan on
    // this frame.
    if (t <= moveDuration && moveDuration > 0.0f) {
        SetStripX(engine::Mathf::Lerp(previousXPosition, xPositionToMove, t / moveDuration));
        return;
    }
    // Cleared before the callback runs; clearing it afterwards would cancel a pan the callback had
    // just started.
    isMoving = false;
    currentMoveDuration = 0.0f;
    OnMoveEnd.Invoke();
    if (finishCallback) {
        // The callback may start the next pan, which replaces this one.
        engine::Action<> callback = finishCallback;
        callback();
    }
}
