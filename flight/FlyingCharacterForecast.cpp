// The flight forecast the course is laid on, and the dive's hit forecast.
#include <algorithm>
#include <cmath>
#include <limits>

#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomDebug.h"
#include "platform/core/Time.h"
#include "progression/CommonUtility.h"
#include "progression/TutorialManager.h"
#include "world/ObstacleGeneral.h"

namespace {
bool IsHitTutorialRunning() {
    TutorialManager* tutorial = TutorialManager::InstanceIfExist();
    return tutorial && tutorial->IsHitTutorialActive();
}
}  // namespace

float FlyingCharacter::CalculateXOffsetForDuration(float duration) const {
    const float vx = flyingVelocity.x;
    if (!isMaxVelocityCrossed) return vx * duration;
    // No decay time: the top speed holds at once.
    if (!(totalMaxVelocityDecreaseTime > 0.0f)) return duration * targetMaxXVelocity;
    const float a = (targetMaxXVelocity - startMaxXVelocity) / totalMaxVelocityDecreaseTime;
    const float m = std::max(0.0f, std::min(totalMaxVelocityDecreaseTime - currentMaxVelocityTime, duration));
    return m * vx + a * m * m / 2.0f + (duration - m) * targetMaxXVelocity;
}

void FlyingCharacter::ForecastGravities(float& up, float& down) const {
    // The launch flies with the space pair unless the hit tutorial runs.
    if (currentFlyingCharacterState == FlyingCharacterState::SpaceLaunch && !IsHitTutorialRunning()) {
        up = gravityCosmosAccelerationUpMoving;
        down = gravityCosmosAccelerationDownMoving;
    } else {
        up = gravityAccelerationUpMoving;
        down = gravityAccelerationDownMoving;
    }
}

void FlyingCharacter::PredictFlyingPositions() {
    predictedCharacterPositions.clear();
    const engine::Vector3 p = transform()->position();
    const float x0 = p.x;
    const float y0 = p.y;
    float gu = 0.0f;
    float gd = 0.0f;
    ForecastGravities(gu, gd);
    const float v = isYMoveFreeze ? finishYVelocity : flyingVelocity.y;
    const float tu = v > 0.0f ? std::abs(v / gu) : 0.0f;
    const float h = y0 + v * tu + gu * tu * tu / 2.0f;
    float td = 0.0f;
    if (v > 0.0f) {
        td = std::sqrt(std::abs(2.0f * h / gd));
    } else {
        float lo = 0.0f;
        float hi = 0.0f;
        if (CommonUtility::SolveQuadraticEquation(std::abs(gd), 2.0f * std::abs(v), -2.0f * std::abs(h), lo, hi))
            td = hi;
    }
    float total = tu + td;
    if (!std::isfinite(total)) {
        // A gravity that never brings the penguin down: no arc to lay.
        if (!isForecastGravityLogged) {
            isForecastGravityLogged = true;
            CustomDebug::LogWarning("Flight forecast: the gravity gives no landing time");
        }
        predictedCharacterPositions.push_back({x0, y0, 0.0f});
        predictedCharacterPositions.push_back({x0, 0.0f, 0.0f});
        return;
    }
    if (!(total > 0.0f)) total = 0.0f;
    {
        // The point at t = 0 is always made; the landing takes the last slot.
        for (int i = 0; i < MAX_PREDICTED_POSITIONS - 1; ++i) {
            const float t = static_cast<float>(i) * TIME_BETWEEN_PREDICTIONS;
            if (i > 0 && !(t < total)) break;
            const float t1 = std::clamp(std::min(tu, t), 0.0f, std::numeric_limits<float>::max());
            const float t2 = std::clamp(std::min(td, t - tu), 0.0f, std::numeric_limits<float>::max());
            // A falling penguin keeps its downward speed along the fall.
            const float fallStart = v > 0.0f ? 0.0f : v;
            const float y = y0 + v * t1 + gu * t1 * t1 / 2.0f + fallStart * t2 + gd * t2 * t2 / 2.0f;
            predictedCharacterPositions.push_back({x0 + CalculateXOffsetForDuration(t), y, 0.0f});
        }
    }
    predictedCharacterPositions.push_back({x0 + CalculateXOffsetForDuration(total), 0.0f, 0.0f});
}

bool FlyingCharacter::IsFlyingCharacterWithRumblehornAbilityHitObstacle(ObstacleGeneral& obstacle) const {
    const FlyingCharacterRumblehornAbility* ability = rumblehornAbility.get();
    if (!ability) return false;
    const engine::Vector3 p = transform()->position();
    const float top = obstacle.PositiveColliderYPosition();
    const float line = top + MAX_OBSTACLE_HEIGHT;
    // Under the line no dive counts, but the landing is kept while the
    // penguin is above the top, for the step of the frame that crosses it.
    if (!(p.y > top)) return false;
    const FlyingCharacterState state = currentFlyingCharacterState;
    if (state == FlyingCharacterState::AbilityRumblehorn) return false;
    if (state == FlyingCharacterState::SpaceLaunch) {
        TutorialManager* tutorial = TutorialManager::InstanceIfExist();
        if (!tutorial || !tutorial->IsRumblehornAbilityTutorialActive()) return false;
    }
    if (!ability->IsAbilityAvailable()) return false;
    const engine::Vector2 v{flyingVelocity.x, flyingVelocity.y < 0.0f ? flyingVelocity.y : 0.0f};
    const float gd = gravityAccelerationDownMoving;
    float lo = 0.0f;
    float t = 0.0f;
    if (!CommonUtility::SolveQuadraticEquation((ability->YAbilityAccelearation() + gd) / 2.0f, v.y, p.y - top, lo, t))
        return false;
    const float x = p.x + v.x * t + ability->XAbilityAcceleration() * t * t / 2.0f;
    const int frame = engine::Time::frameCount();
    const DiveLanding last = lastDiveLanding;
    lastDiveLanding = {&obstacle, frame, x, p.y};
    if (!(p.y >= line)) return false;
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    const float right = obstacle.RightColliderXPosition();
    const float left = obstacle.LeftColliderXPosition();
    const float rightOffset = level ? level->GetXOffsetForMeetWithObject(right) : 0.0f;
    const float leftOffset = level ? level->GetXOffsetForMeetWithObject(left) : 0.0f;
    // The landing's step since last frame (or the landing alone) against the
    // obstacle's span; a step that rose across the line starts where a dive
    // begun on the line would have landed.
    float from = x;
    float to = x;
    if (last.obstacle == &obstacle && last.frame == frame - 1) {
        float start = last.x;
        if (last.y < line && p.y > last.y) start = last.x + (x - last.x) * (line - last.y) / (p.y - last.y);
        from = std::min(start, x);
        to = std::max(start, x);
    }
    if (from <= right - rightOffset && to >= left - leftOffset) return obstacle.CanTutorialCollide();
    return false;
}
