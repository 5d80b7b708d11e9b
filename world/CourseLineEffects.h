#pragma once
#include "platform/core/Object.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine
class ParticleSystemHandler;

// What the best-score line and the league lines share: their two looping
// glow effects and the slow motion of a crossing.
namespace CourseLineEffects {

// Makes the glow (playing) and its reflection (switched off) under the line.
void Create(engine::Transform* line, engine::Ref<ParticleSystemHandler>& idle,
            engine::Ref<ParticleSystemHandler>& reflection);
// Stops both and switches their objects off.
void Stop(ParticleSystemHandler* idle, ParticleSystemHandler* reflection);
void StartReflection(ParticleSystemHandler* reflection);
// Hands both copies back to their pool; the line keeps none.
void Return(engine::Ref<ParticleSystemHandler>& idle, engine::Ref<ParticleSystemHandler>& reflection);
// Ramps the time scale down to `scale` over `duration`, and after that much
// scaled time back up to 1. A scale <= 0 is refused (logged at load): the way
// back waits on scaled time, which would never pass.
void SlowDown(engine::Component* line, float scale, float duration);
// Logs a crossing scale that cannot be used; false for such a scale.
bool CheckCrossingScale(const char* line, const char* field, float scale);

}  // namespace CourseLineEffects
