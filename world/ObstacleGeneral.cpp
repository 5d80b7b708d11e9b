/*
 * Places a course obstacle, moves it with the ground, works out the bounce it gives and reacts to
 * the result board landing on it. Init has to run each time an obstacle enters play, since it
 * turns the collider and the collision flag back on after CollidePostBegin has cleared them. It
 * also samples the scroll speed that UpdateObstacle multiplies by the distance flown. The left and
 * right border offsets give the obstacle's extent, from which placement, hiding, the board test
 * and the shift of dead characters are measured.
 */
#include "world/ObstacleGeneral.h"

#include <cmath>

#include "flight/DeadCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/CommonUtility.h"
#include "world/CourseContext.h"

ENGINE_REGISTER_COMPONENT(ObstacleGeneral);

namespace {
// Keeps the sign, taking 0 as positive.
float WithSign(float like, float magnitude) { return engine::Mathf::Sign(like) * magnitude; }
}  // namespace

engine::Vector3 ObstacleGeneral::LeftObstaclePosition() const {
    const engine::Vector3 p = transform()->position();
    return {p.x - leftBorderOffset, p.y, p.z};
}

engine::Vector3 ObstacleGeneral::RightObstaclePosition() const {
    const engine::Vector3 p = transform()->position();
    return {p.x + rightBorderOffset, p.y, p.z};
}

float ObstacleGeneral::LeftColliderXPosition() const { return transform()->position().x - leftColliderBorderOffset; }
float ObstacleGeneral::RightColliderXPosition() const { return transform()->position().x + rightColliderBorderOffset; }

// The course grows towards smaller x, so the next slot lies to the left, measured from the pivot
// and not from the left border. A curve with keys reshapes the uniform draw. With offsets of 10
// and 30, a multiplier of 1 and a factor of 0.5 the gap is 10 + 20 * 0.5 = 20, so an obstacle at
// -100 gives a slot at -120.
engine::Vector3 ObstacleGeneral::LeftObstaclePositionQuorrintMode() const {
    const float multiplier = CourseContext::GapMultiplier(*this);
    float factor = engine::Random::value();
    if (leftBorderOffsetFactorCurve.length() > 0) factor = leftBorderOffsetFactorCurve.Evaluate(factor);
    const engine::Vector3 p = transform()->position();
    const float gap = leftBorderOffsetQuorrintMode +
                      multiplier * (leftBorderMaxOffsetQuorrintMode - leftBorderOffsetQuorrintMode) * factor;
    return {p.x - gap, p.y, p.z};
}

engine::Vector2 ObstacleGeneral::CurrentSpeedIncreasingVector() const {
    engine::Vector2 push = currentSpeedIncreasingVector;
    // Scales a copy and leaves the stored vector alone, so repeated calls don't compound the
    // multiplier.
    if (isSpeedIncreasingAffectedByUpgrade) push.x *= CourseContext::VelocityIncreasingXMultiplier();
    return push;
}

void ObstacleGeneral::SetIsObstacleActive(bool value) {
    // UpdateObstacle calls this on each update; the check limits the object switch to real
    // changes.
    if (isObstacleActive == value) return;
    isObstacleActive = value;
    CommonUtility::SetObjectActive(gameObject(), value);
}

void ObstacleGeneral::OnEnable() {
    if (isBoardListenerAdded) return;
    isBoardListenerAdded = true;
    Level::OnBoardEndFalling() += {this, &ObstacleGeneral::Level_OnBoardEndFalling};
}

void ObstacleGeneral::OnDisable() {}

void ObstacleGeneral::OnDestroy() {
    // The listener outlives disabling, so it has to be dropped here or the event would keep a
    // destroyed obstacle as its target.
    if (isBoardListenerAdded) Level::OnBoardEndFalling() -= {this, &ObstacleGeneral::Level_OnBoardEndFalling};
    isBoardListenerAdded = false;
}

void ObstacleGeneral::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    SetIsObstacleActive(true);
    currentSpeedIncreasingVector = speedIncreasingVector;
    isCollidableAvailible = true;
    float x = position.x;
    // Shifts the obstacle left until its right edge meets the bound: x = 0 with a right offset of
    // 3 and a bound of -5 becomes -8.
    if (x + rightBorderOffset > maxRightBoundXPosition) x = maxRightBoundXPosition - rightBorderOffset;
    transform()->SetPosition({x, position.y, position.z});
    if (obstacleCollider) obstacleCollider->SetEnabled(true);
    relativeSpeed = CourseContext::CurrentDecalsSpeed();
    obstacleBorderHalfLenght = (leftBorderOffset + rightBorderOffset) * 0.5f;
}

void ObstacleGeneral::UpdateObstacle(float, float distance, engine::Vector2, float leftCameraXPosition,
                                     engine::Vector2) {
    engine::Transform* t = transform();
    engine::Vector3 p = t->position();
    // Moves by distance and not by time, so the obstacle stands still when no distance is flown.
    p.x += relativeSpeed.x * distance;
    t->SetPosition(p);
    // With the camera's left edge at -200 the limit is -700, so a right edge at -800 hides the
    // obstacle. The move above runs for hidden obstacles too, which is how they come back into
    // range.
    SetIsObstacleActive(RightObstaclePosition().x >= leftCameraXPosition - MAX_DISTANCE_BETWEEN_OBSTACLE_AND_CAMERA);
}

// Works on magnitudes and puts the sign of the incoming velocity back, so the signs of the push
// and of the limits don't matter. The maximum is applied last and wins over the minimum: x = -10
// with a push of 5 gives -15, a minimum of 20 makes it -20, and a maximum of 18 ends at -18.
engine::Vector2 ObstacleGeneral::RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                           float& outYVelocityChangeDuration,
                                                           engine::Vector2 additionalVelocity) {
    const engine::Vector2 v = BaseFlyingVelocity(currentVelocity);
    const engine::Vector2 push = CurrentSpeedIncreasingVector();
    float x = WithSign(v.x, std::fabs(v.x) + std::fabs(push.x));
    float y = WithSign(v.y, std::fabs(v.y) + std::fabs(push.y) + std::fabs(additionalVelocity.y));
    x = WithSign(x, std::max(std::fabs(minResultVelocity.x), std::fabs(x)));
    y = WithSign(y, std::max(std::fabs(minResultVelocity.y), std::fabs(y)));
    x = WithSign(x, std::min(std::fabs(maxResultVelocity.x), std::fabs(x)));
    y = WithSign(y, std::min(std::fabs(maxResultVelocity.y), std::fabs(y)));
    outYVelocityChangeDuration = -1.0f;
    return {x, y};
}

// Gives one contact per Init: the flag and the collider are off before the base class handles the
// collision.
void ObstacleGeneral::CollidePostBegin(const CustomCollision2D& currentCollision) {
    isCollidableAvailible = false;
    if (obstacleCollider) obstacleCollider->SetEnabled(false);
    CollidableObject::CollidePostBegin(currentCollision);
}

// Moves a body lying within the borders left by the obstacle's full width, which puts it at or
// beyond the left edge. With borders at -2 and 4 the width is 6, and a body at 1 goes to -5. Init
// must have run, since it sets the half width.
void ObstacleGeneral::RecalculateDeadFlyingCharacterPosition(DeadCharacter* deadCharacter) {
    if (!deadCharacter) return;
    engine::Transform* t = deadCharacter->transform();
    engine::Vector3 p = t->position();
    if (p.x < LeftObstaclePosition().x || p.x > RightObstaclePosition().x) return;
    p.x -= 2.0f * obstacleBorderHalfLenght;
    t->SetPosition(p);
}

void ObstacleGeneral::Level_OnBoardEndFalling(float leftBorderPosition, float rightBorderPosition) {
    // Pooled obstacles stay subscribed, hence the activity check. canPlayEffectOnResult also gates
    // the disabling at the end, whatever canDisableObstacle says.
    if (!isActiveAndEnabled() || !canPlayEffectOnResult) return;
    if (!IsEdgeUnderBoard(leftBorderPosition, rightBorderPosition)) return;
    const engine::Vector3 at =
        resultDestructionTransform ? resultDestructionTransform->position() : transform()->position();
    PlayEffect(resultDestructionEffectName, false, at, engine::Quaternion::identity(), nullptr, TransformMode::World);
    if (canDisableObstacle) gameObject()->SetActive(false);
}

FlyingCharacter* ObstacleGeneral::FlyingCharacterOf(const CustomCollision2D& collision) {
    if (!collision.otherCollider) return nullptr;
    return collision.otherCollider->gameObject()->GetComponentInParent<FlyingCharacter>(true);
}

// The states in which a kind plays its own reaction instead of asking the penguin to die.
bool ObstacleGeneral::IsFlyingState(const FlyingCharacter& penguin) {
    const FlyingCharacterState state = penguin.CurrentFlyingCharacterState();
    return state == FlyingCharacterState::Flying || state == FlyingCharacterState::AbilityFlying ||
           state == FlyingCharacterState::AbilityRumblehorn;
}

// Both ends are inclusive: a board over 0 to 10 matches an obstacle over 8 to 14 through its left
// edge.
bool ObstacleGeneral::IsEdgeUnderBoard(float leftBorderPosition, float rightBorderPosition) const {
    const float left = LeftObstaclePosition().x;
    const float right = RightObstaclePosition().x;
    return (left >= leftBorderPosition && left <= rightBorderPosition) ||
           (right >= leftBorderPosition && right <= rightBorderPosition);
}
