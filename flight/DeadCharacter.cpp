#include "flight/DeadCharacter.h"

#include "flight/FlyingCharacter.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/ComponentRegistry.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(DeadCharacter);

namespace {
struct Statics {
    engine::Event<DeadCharacter*> onRemoved;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"DeadCharacter", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<DeadCharacter*>& DeadCharacter::OnDeadFlyingCharacterRemoved() { return statics().onRemoved; }

float DeadCharacter::RightBorderXPosition() const { return transform()->position().x + rightBorderXOffset; }
float DeadCharacter::LeftBorderXPosition() const { return transform()->position().x - leftBorderXOffset; }

void DeadCharacter::SetIsObstacleActive(bool value) {
    if (value == isObstacleActive) return;
    isObstacleActive = value;
    gameObject()->SetActive(value);
}

void DeadCharacter::Init(engine::Vector2 initRelativeSpeed, float xPosition) {
    relativeSpeed = initRelativeSpeed;
    transform()->SetPosition({xPosition * (1.0f - relativeSpeed.x), 0.0f, 0.0f});
    SetIsObstacleActive(true);
}

void DeadCharacter::UpdateDeadCharacter(engine::Vector2 characterOffset, float leftCameraXPosition,
                                        float rightCameraXPosition) {
    transform()->Translate({characterOffset.x * relativeSpeed.x, characterOffset.y * relativeSpeed.y, 0.0f});
    SetIsObstacleActive(leftCameraXPosition <= RightBorderXPosition() && rightCameraXPosition >= LeftBorderXPosition());
}

engine::Vector2 DeadCharacter::RecalculateFlyingVelocity(engine::Vector2 v, float& outYVelocityChangeDuration,
                                                         engine::Vector2) {
    const float sy = v.y > 0.0f ? speedIncreasingVector.y : -speedIncreasingVector.y;
    outYVelocityChangeDuration = yVelocityChangeDuration;
    return BaseFlyingVelocity({v.x - speedIncreasingVector.x, v.y + sy});
}

void DeadCharacter::CollidePostBegin(const CustomCollision2D& currentCollision) {
    FlyingCharacter* penguin =
        currentCollision.otherCollider
            ? currentCollision.otherCollider->gameObject()->GetComponentInParent<FlyingCharacter>(true)
            : nullptr;
    if (!penguin) return;
    OnDeadFlyingCharacterRemoved()(this);
    const bool isRolling = penguin->CurrentFlyingCharacterState() == FlyingCharacterState::Rolling;
    if (!isRolling) PlayCollideAudio();
    PlayKickAnimation();
    if (!deathCharacterCollisionEffects.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(deathCharacterCollisionEffects.size()));
        ParticleSystemManager::Instance()->PlaySystemOnce(deathCharacterCollisionEffects[static_cast<std::size_t>(i)],
                                                          {}, engine::Quaternion::identity(), transform(),
                                                          TransformMode::Local);
    }
    if (currentCollision.collider) currentCollision.collider->gameObject()->SetActive(false);
    // The snowball takes the dead penguin with it.
    if (isRolling && skeletonAnimation) skeletonAnimation->gameObject()->SetActive(false);
}

void DeadCharacter::PlayKickAnimation() {
    if (!skeletonAnimation || !skeletonAnimation->state()) return;
    engine::AnimationState* state = skeletonAnimation->state();
    auto current = state->GetCurrent(0);
    if (!current || !current->animation()) return;
    const std::string& name = current->animation()->name();
    for (const DeadFlyingAnimations& pair : animations) {
        if (pair.idleAnimation != name) continue;
        state->SetAnimation(0, pair.kickAnimation, false);
        state->AddAnimation(0, pair.idleAnimation, true, 0.0f);
        return;
    }
}
