/*
 * Manages the pair of looping effects under a course line and the slow motion when it is crossed.
 * Create makes both but plays only the first, StartReflection switches the second on, Stop
 * silences both while the line still holds them, and Return gives them up. The two time scale
 * functions stand apart from the effects and share the rule that a scale must be above 0.
 */
#include "world/CourseLineEffects.h"

#include <string>

#include "flight/GameManager.h"
#include "framework/CustomDebug.h"
#include "framework/Scheduler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

namespace CourseLineEffects {
namespace {
constexpr const char* kIdleEffect = "FxBoundIdle";
constexpr const char* kReflectionEffect = "FxBoundIdleReflection";

void StopOne(ParticleSystemHandler* handler) {
    if (!handler) return;
    handler->Stop();
    handler->gameObject()->SetActive(false);
}
}  // namespace

void Create(engine::Transform* line, engine::Ref<ParticleSystemHandler>& idle,
            engine::Ref<ParticleSystemHandler>& reflection) {
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    // Without a manager both references keep whatever they held before.
    if (!effects) return;
    idle = effects->CreateSystem(kIdleEffect, true, {}, engine::Quaternion::identity(), line, TransformMode::Local);
    if (idle) idle->Play(true);
    reflection =
        effects->CreateSystem(kReflectionEffect, true, {}, engine::Quaternion::identity(), line, TransformMode::Local);
    // The reflection is created up front but kept off until StartReflection activates and plays
    // it.
    if (reflection) reflection->gameObject()->SetActive(false);
}

void Stop(ParticleSystemHandler* idle, ParticleSystemHandler* reflection) {
    StopOne(idle);
    StopOne(reflection);
}

void StartReflection(ParticleSystemHandler* reflection) {
    if (!reflection) return;
    reflection->gameObject()->SetActive(true);
    reflection->Play(true);
}

void Return(engine::Ref<ParticleSystemHandler>& idle, engine::Ref<ParticleSystemHandler>& reflection) {
    ParticleSystemPoolHelper::ReturnToPool(idle.get());
    ParticleSystemPoolHelper::ReturnToPool(reflection.get());
    // The references are cleared right after the hand-over, so the line cannot go on driving a
    // copy that now belongs to the pool.
    idle = nullptr;
    reflection = nullptr;
}

void SlowDown(engine::Component* line, float scale, float duration) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(scale > 0.0f)) return;
    GameManager* shell = GameManager::InstanceIfExist();
    if (!shell) return;
    shell->ChangeTimeScale(shell->TimeScale(), scale, duration);
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        line,
        [duration] {
            // The manager is looked up afresh because it may be gone by the time the delay ends.
            // The ramp back starts from the scale in force at that moment, not from the one
            // requested earlier.
            if (GameManager* game = GameManager::InstanceIfExist())
                game->ChangeTimeScale(game->TimeScale(), 1.0f, duration);
        },
        duration, false);
}

bool CheckCrossingScale(const char* line, const char* field, float scale) {
    if (scale > 0.0f) return true;
    CustomDebug::LogError(std::string(line) + " " + field + " is not above 0: the line is crossed without slow motion");
    return false;
}

}  // namespace CourseLineEffects
