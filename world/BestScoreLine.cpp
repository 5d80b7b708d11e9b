/*
 * Places the best-score line on its parallax layer, moves it by scaled offsets and leaves its glow
 * and slow motion to CourseLineEffects. Init comes first, since it sets the speed that UpdateLine
 * multiplies by and passes on the two effect refs the later calls use.
 */
#include "world/BestScoreLine.h"

#include "platform/resources/ComponentRegistry.h"
#include "world/CourseLineEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(BestScoreLine);

void BestScoreLine::OnAfterDeserialize() {
    CourseLineEffects::CheckCrossingScale("BestScoreLine", "highScoreCrossingTimeScale", highScoreCrossingTimeScale);
}

void BestScoreLine::Init(engine::Vector2 initRelativeSpeed, float xPosition) {
    relativeSpeed = initRelativeSpeed;
    transform()->SetPosition(transform()->position() +
                             engine::Vector3{xPosition * (1.0f - relativeSpeed.x), 0.0f, 0.0f});
    // Done after the move, so the effects are created from a transform already at its starting
    // place.
    CourseLineEffects::Create(transform(), lineIdleEffectHandler, lineIdleReflectionEffectHandler);
}

void BestScoreLine::UpdateLine(engine::Vector2 lineOffset) {
    transform()->SetPosition(transform()->position() +
                             engine::Vector3{lineOffset.x * relativeSpeed.x, lineOffset.y * relativeSpeed.y, 0.0f});
}

void BestScoreLine::StopLineReachEffect() {
    CourseLineEffects::Stop(lineIdleEffectHandler.get(), lineIdleReflectionEffectHandler.get());
    // With the default fields this asks for a time scale of 0.3 over a duration of 0.4.
    CourseLineEffects::SlowDown(this, highScoreCrossingTimeScale, highScoreCrossingTimeScaleDuration);
}

void BestScoreLine::StartReflectionEffect() {
    CourseLineEffects::StartReflection(lineIdleReflectionEffectHandler.get());
}

void BestScoreLine::ReturnEffects() {
    CourseLineEffects::Return(lineIdleEffectHandler, lineIdleReflectionEffectHandler);
}
