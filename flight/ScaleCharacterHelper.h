/*
 * Declares the settings for each kind of deformation and the component that plays them. A
 * ScalingInfo holds the timing and a separate speed mapping for each axis, and the component keeps
 * a list of them plus the state of one run. A caller starts a run with StartScale and then passes
 * the transform and frame time to UpdateScale, with CanScale telling whether the run is still on.
 */
#pragma once
#include <span>
#include <vector>

#include "flight/CollidableType.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// One deformation kind: how long it takes and how far the speed bends it.
struct ScalingInfo {
    // One axis's mapping from speed to a share of the default scale.
    struct SpeedInfo {
        // Evaluated over 0 to 1, the speed's place between the two bounds. Without keys the
        // mapping is linear.
        engine::AnimationCurve speedRelativeScaleCurve;
        // Shares of the default scale: 0.2 makes x 1.2 times as large and y 0.8 times, or the
        // reverse for XSquash.
        float minCoefficient = 0.0f;
        float maxCoefficient = 1.0f;
        // Compared with the speed's absolute value. With both bounds left at 0, even a speed of 0
        // counts as full.
        float minSpeedValue = 0.0f;
        float maxSpeedValue = 0.0f;

        template <class V>
        void Fields(V& v) {
            v("speedRelativeScaleCurve", speedRelativeScaleCurve);
            v("minCoefficient", minCoefficient);
            v("maxCoefficient", maxCoefficient);
            v("minSpeedValue", minSpeedValue);
            v("maxSpeedValue", maxSpeedValue);
        }

        float ScalePercent(float speed) const;
    };

    // An entry left at None is not used, because StartScale returns early for that type.
    ScalingType scalingType = ScalingType::None;
    // Applies to the deformation and again to the return, so 0.2 with an idle time of 0.1 makes a
    // run of roughly 0.5.
    float scaleTime = 0.0f;
    float scaleIdleTime = 0.0f;
    SpeedInfo xSpeedInfo;
    SpeedInfo ySpeedInfo;

    template <class V>
    void Fields(V& v) {
        v("scalingType", scalingType);
        v("scaleTime", scaleTime);
        v("scaleIdleTime", scaleIdleTime);
        v("xSpeedInfo", xSpeedInfo);
        v("ySpeedInfo", ySpeedInfo);
    }
};

// Squash and stretch of the penguin: deform, hold, return.
class ScaleCharacterHelper : public engine::Component {
public:
    // A run passes through the values in this order and then goes back to None.
    enum class ScaleState : int { None = 0, ScalePositive = 1, ScaleIdle = 2, ScaleNegative = 3 };

    // When two entries have the same type, the first one is used.
    std::vector<ScalingInfo> scalingInfos;

    template <class V>
    void Fields(V& v) {
        v("scalingInfos", scalingInfos);
    }

    // UpdateScale does not test this flag itself; it acts on the state alone.
    bool CanScale() const { return canScale; }
    ScaleState CurrentScaleType() const { return currentScaleType; }
    float XPercent() const { return xPercent; }
    float YPercent() const { return yPercent; }

    void StartScale(engine::Transform* scaledTransform, ScalingType scalingType, engine::Vector2 startVelocity,
                    engine::Vector3 defaultScale);
    void UpdateScale(engine::Transform* scalingTransform, float deltaTime);
    void SetDefaultScale(engine::Transform* scalingTransform);

private:
    // Moves the scale toward the target by this frame's share of the rest.
    void StepToward(engine::Transform* t, float targetX, float targetY, float deltaTime);

    // Not owned: it points into scalingInfos, so adding or removing entries during a run could
    // leave it dangling.
    const ScalingInfo* currentStretchingInfo = nullptr;
    ScaleState currentScaleType = ScaleState::None;
    engine::Vector3 defaultScale{1.0f, 1.0f, 1.0f};
    // Time spent in the current phase, set back to 0 whenever UpdateScale moves on to the next.
    float currentTime = 0.0f;
    bool canScale = false;
    // Signed shares fixed at the start of a run; XSquash stores them negated.
    float xPercent = 0.0f;
    float yPercent = 0.0f;

    friend class ScaleCharacterHelperTestAccess;
};

inline std::span<const engine::EnumEntry<ScaleCharacterHelper::ScaleState>> EnumNames(
    ScaleCharacterHelper::ScaleState) {
    using S = ScaleCharacterHelper::ScaleState;
    // Static because the returned span does not own the rows.
    static constexpr engine::EnumEntry<S> names[] = {{S::None, "None"},
                                                     {S::ScalePositive, "ScalePositive"},
                                                     {S::ScaleIdle, "ScaleIdle"},
                                                     {S::ScaleNegative, "ScaleNegative"}};
    return names;
}
