#include "flight/FlyingCharacter.h"

#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(FlyingCharacter);

namespace {
struct Statics {
    engine::Event<FlyingCharacter*, FlyingCharacterState> onStateChanged;
    engine::Event<CollidableType, CollisionReactionType> onCollide;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"FlyingCharacter", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<FlyingCharacter*, FlyingCharacterState>& FlyingCharacter::OnFlyingCharacterStateChanged() {
    return statics().onStateChanged;
}
engine::Event<CollidableType, CollisionReactionType>& FlyingCharacter::OnCollide() { return statics().onCollide; }

// The flight and its deaths come with the flight core; until then the
// penguin answers as one that nothing can kill.
bool FlyingCharacter::TryKillCharacter(ObstacleType, engine::Vector3) { return false; }
void FlyingCharacter::StartDeathFalling(engine::Vector2, float, FlyingCharacterDeathType) {}
void FlyingCharacter::StartDeathFlagFalling(float, float, engine::Transform*) {}
void FlyingCharacter::StartRolling(float, engine::Vector2, int, float, float, bool) {}
void FlyingCharacter::StartSwimming(float, engine::Vector2, float, const engine::AnimationCurve&, float, bool,
                                    ScalingType) {}
void FlyingCharacter::SetCharacterPositionAndFinishHim(engine::Vector3) {}
bool FlyingCharacter::IsFlyingCharacterWithRumblehornAbilityHitObstacle(const ObstacleGeneral&) const { return false; }
void FlyingCharacter::IceHoleObstacle_OnFlyingCharacterReached() {}
void FlyingCharacter::IceHoleObstacle_OnFlyingCharacterKilled() {}
void FlyingCharacter::InitFlyingCharacter(bool) {}
void FlyingCharacter::UpdateFlyingCharacter(float) {}
bool FlyingCharacter::IsMainAnimationAvailable() const { return true; }
void FlyingCharacter::Jump(engine::Vector3) {}
float FlyingCharacter::CalculateYPositionInMomentOfFallingDown(float) const { return 0.0f; }
bool FlyingCharacter::TryKick(engine::Vector2, bool) { return false; }
bool FlyingCharacter::IsFartAvailable() const { return false; }
void FlyingCharacter::Fart() {}
void FlyingCharacter::StartAbility() {}
void FlyingCharacter::StopCommonAbility() {}
std::string FlyingCharacter::SpecialDeadAnimationName() const { return {}; }
std::string FlyingCharacter::SkinAnimationName() const { return {}; }
