/*
 * Places a league line on the course, moves it by a share of each offset it is given and hands its
 * glow and crossing slowdown to CourseLineEffects. Init must come first, as it sets the relative
 * speed that UpdateLine multiplies by.
 */
#include "world/LeagueLine.h"

#include "platform/resources/ComponentRegistry.h"
#include "world/CourseLineEffects.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(LeagueLine);

void LeagueLine::OnAfterDeserialize() {
    CourseLineEffects::CheckCrossingScale("LeagueLine", "leagueCrossingTimeScale", leagueCrossingTimeScale);
}

void LeagueLine::Init(engine::Vector2 initRelativeSpeed, float xPosition, float distanceForReach) {
    relativeSpeed = initRelativeSpeed;
    // The shift makes up for the slower movement. With a relative speed of 0.8 and xPosition 100
    // the line starts 20 further on; offsets adding up to 100 then move it 80, so it ends exactly
    // 100 from its start.
    transform()->SetPosition(transform()->position() +
                             engine::Vector3{xPosition * (1.0f - relativeSpeed.x), 0.0f, 0.0f});
    CourseLineEffects::Create(transform(), lineIdleEffectHandler, lineIdleReflectionEffectHandler);
    lineDistanceForReach = distanceForReach;
}

void LeagueLine::UpdateLine(engine::Vector2 lineOffset) {
    transform()->SetPosition(transform()->position() +
                             engine::Vector3{lineOffset.x * relativeSpeed.x, lineOffset.y * relativeSpeed.y, 0.0f});
}

void LeagueLine::StopLineReachEffect() {
    CourseLineEffects::Stop(lineIdleEffectHandler.get(), lineIdleReflectionEffectHandler.get());
    CourseLineEffects::SlowDown(this, leagueCrossingTimeScale, leagueCrossingTimeScaleDuration);
}

void LeagueLine::StartReflectionEffect() { CourseLineEffects::StartReflection(lineIdleReflectionEffectHandler.get()); }

void LeagueLine::ReturnEffects() { CourseLineEffects::Return(lineIdleEffectHandler, lineIdleReflectionEffectHandler); }
