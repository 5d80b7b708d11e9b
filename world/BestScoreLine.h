#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"

class ParticleSystemHandler;

// The line at the player's best distance: it glows while ahead and slows the
// game down for a moment when the penguin crosses it.
class BestScoreLine : public engine::Component {
public:
    float highScoreCrossingTimeScale = 0.3f;
    float highScoreCrossingTimeScaleDuration = 0.4f;

    template <class V>
    void Fields(V& v) {
        v("highScoreCrossingTimeScale", highScoreCrossingTimeScale);
        v("highScoreCrossingTimeScaleDuration", highScoreCrossingTimeScaleDuration);
    }

    engine::Vector2 relativeSpeed;
    engine::Ref<ParticleSystemHandler> lineIdleEffectHandler;
    engine::Ref<ParticleSystemHandler> lineIdleReflectionEffectHandler;

    // Checks the template's crossing scale.
    void OnAfterDeserialize();

    engine::Vector2 RelativeSpeed() const { return relativeSpeed; }
    engine::Transform* CachedTransform() const { return transform(); }

    void Init(engine::Vector2 initRelativeSpeed, float xPosition);
    void UpdateLine(engine::Vector2 lineOffset);
    // The crossing: the glow goes out for good and the slow motion runs.
    void StopLineReachEffect();
    void StartReflectionEffect();
    // Gives the glow effects back to their pool before the line is destroyed.
    void ReturnEffects();
};
