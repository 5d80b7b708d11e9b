/*
 * Stretches or squashes a transform according to speed, holds the shape and brings it back.
 * StartScale picks the entry for the type and turns the velocity into one share per axis;
 * UpdateScale, called each frame, then walks through ScalePositive, ScaleIdle and ScaleNegative to
 * None. The default scale given at the start is the base for the targets and the scale returned
 * to.
 */
#include "flight/ScaleCharacterHelper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/CustomDebug.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ScaleCharacterHelper);

// Maps the size of the speed, whatever its direction, to a coefficient. With speeds 2 to 10,
// coefficients 0 to 0.5 and no curve, a speed of -6 gives t = 0.5 and a result of 0.25.
float ScalingInfo::SpeedInfo::ScalePercent(float speed) const {
    const float s = std::abs(speed);
    float t;
    if (maxSpeedValue == minSpeedValue) {
        // Equal bounds make a step instead of a division by zero.
        t = s >= maxSpeedValue ? 1.0f : 0.0f;
    } else {
        t = engine::Mathf::Clamp01((s - minSpeedValue) / (maxSpeedValue - minSpeedValue));
    }
    const float c = speedRelativeScaleCurve.length() > 0 ? speedRelativeScaleCurve.Evaluate(t) : t;
    // The coefficients may be set in descending order, while std::clamp needs its lower bound
    // first. The clamp also cuts off a curve that goes outside 0 to 1.
    const float lo = std::min(minCoefficient, maxCoefficient);
    const float hi = std::max(minCoefficient, maxCoefficient);
    return std::clamp(minCoefficient + (maxCoefficient - minCoefficient) * c, lo, hi);
}

void ScaleCharacterHelper::StartScale(engine::Transform*, ScalingType scalingType, engine::Vector2 startVelocity,
                                      engine::Vector3 scale) {
    // An unwanted or unknown type returns before any member changes, so a run in progress goes on.
    if (scalingType == ScalingType::None) return;
    const auto it = std::find_if(scalingInfos.begin(), scalingInfos.end(),
                                 [scalingType](const ScalingInfo& info) { return info.scalingType == scalingType; });
    if (it == scalingInfos.end()) {
        CustomDebug::LogWarning("No scaling info for type " + std::string(engine::ToString(scalingType)));
        return;
    }
    currentStretchingInfo = &*it;
    canScale = true;
    xPercent = it->xSpeedInfo.ScalePercent(startVelocity.x);
    yPercent = it->ySpeedInfo.ScalePercent(startVelocity.y);
    // The sign swaps the deformed axes. With shares 0.25 and 0.2 the targets are 1.25 and 0.8
    // times the default; for XSquash they are 0.75 and 1.2.
    if (scalingType == ScalingType::XSquash) {
        xPercent = -xPercent;
        yPercent = -yPercent;
    }
    defaultScale = scale;
    currentScaleType = ScaleState::ScalePositive;
}

// Callers must ensure that an entry is set and currentTime is below scaleTime, or the division
// fails. Dividing by the time left gives even steps: from 1 to 1.2 in 0.4 with frames of 0.1, the
// first share is 0.25 and gives 1.05, the next is a third of the rest and gives 1.1.
void ScaleCharacterHelper::StepToward(engine::Transform* t, float targetX, float targetY, float dt) {
    const float rest = currentStretchingInfo->scaleTime - currentTime;
    // A long frame moves at most the remaining distance.
    const float f = std::min(1.0f, dt / rest);
    engine::Vector3 s = t->localScale();
    s.x += (targetX - s.x) * f;
    s.y += (targetY - s.y) * f;
    t->SetLocalScale(s);
    currentTime += dt;
}

void ScaleCharacterHelper::UpdateScale(engine::Transform* t, float dt) {
    if (!t) return;
    // Computed from the default scale and not the current one, so the deformation does not
    // compound from frame to frame.
    const float targetX = defaultScale.x * (1.0f + xPercent);
    const float targetY = defaultScale.y * (1.0f - yPercent);
    switch (currentScaleType) {
        case ScaleState::ScalePositive:
            if (currentStretchingInfo && currentTime < currentStretchingInfo->scaleTime) {
                StepToward(t, targetX, targetY, dt);
            } else {
                const engine::Vector3 s = t->localScale();
                // Lands exactly on the target, whatever rounding the steps left, and keeps the
                // transform's own z. The hold begins with the next frame.
                t->SetLocalScale({targetX, targetY, s.z});
                currentTime = 0.0f;
                currentScaleType = ScaleState::ScaleIdle;
            }
            break;
        case ScaleState::ScaleIdle:
            if (!currentStretchingInfo || currentTime >= currentStretchingInfo->scaleIdleTime) {
                currentTime = 0.0f;
                currentScaleType = ScaleState::ScaleNegative;
            } else {
                currentTime += dt;
            }
            break;
        case ScaleState::ScaleNegative:
            if (currentStretchingInfo && currentTime < currentStretchingInfo->scaleTime) {
                StepToward(t, defaultScale.x, defaultScale.y, dt);
            } else {
                // Restores the full default, z included, and ends the run by clearing canScale.
                t->SetLocalScale(defaultScale);
                currentTime = 0.0f;
                canScale = false;
                currentScaleType = ScaleState::None;
            }
            break;
        case ScaleState::None:
            currentTime += dt;
            break;
    }
}

// Drops the deformation at once, returning to the scale from the last StartScale, or to 1 on each
// axis if none has run. canScale is cleared even for a null transform.
void ScaleCharacterHelper::SetDefaultScale(engine::Transform* t) {
    if (t) t->SetLocalScale(defaultScale);
    canScale = false;
}
