#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"

class ParticleSystemHandler;

// The line at a league threshold the player has not reached yet: it glows
// while ahead and slows the game down for a moment when the penguin crosses it.
class LeagueLine : public engine::Component {
public:
    float leagueCrossingTimeScale = 0.5f;
    float leagueCrossingTimeScaleDuration = 0.3f;

    template <class V>
    void Fields(V& v) {
        v("leagueCrossingTimeScale", leagueCrossingTimeScale);
        v("leagueCrossingTimeScaleDuration", leagueCrossingTimeScaleDuration);
    }

    engine::Vector2 relativeSpeed;
    engine::Ref<ParticleSystemHandler> lineIdleEffectHandler;
    engine::Ref<ParticleSystemHandler> lineIdleReflectionEffectHandler;

    // Checks the template's crossing scale.
    void OnAfterDeserialize();

    engine::Vector2 RelativeSpeed() const { return relativeSpeed; }
    engine::Transform* CachedTransform() const { return transform(); }
    // The run distance at which the league begins.
    float LineDistanceForReach() const { return lineDistanceForReach; }
    void SetLineDistanceForReach(float value) { lineDistanceForReach = value; }

    void Init(engine::Vector2 initRelativeSpeed, float xPosition, float distanceForReach);
    void UpdateLine(engine::Vector2 lineOffset);
    void StopLineReachEffect();
    void StartReflectionEffect();
    // Gives the glow effects back to their pool before the line is destroyed.
    void ReturnEffects();

private:
    float lineDistanceForReach = 0.0f;
};
