/*
 * Places a group of gems, lets each be collected through its own collider and puts the pieces back
 * when the group is removed. Init pairs colliders with skeletons in gems, and CollidePostBegin
 * looks the touched collider up there to hide the right gem. Init also saves where the pieces
 * stood, which is what PreRemove restores. The penguin's flight is left as it was.
 */
#include "world/GemObstacle.h"

#include "platform/anim/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/StatisticsManager.h"

ENGINE_REGISTER_COMPONENT(GemObstacle);

void GemObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    AnimatedObstacle::Init(position, maxRightBoundXPosition);
    gemsTransform.clear();
    initialGemsPosition.clear();
    // All gems share the first idle of the sequence. Without it Init stops here and pairs nothing.
    const engine::Animation* idle = idleAnimationSequence.empty() ? nullptr : IdleAnimation(idleAnimationSequence[0]);
    if (!idle) return;
    for (const GemInfo& gem : gemsInfos) {
        engine::SkeletonAnimation* skeleton = gem.gemAnimation.get();
        engine::Collider2D* collider = gem.gemCollider.get();
        if (!skeleton || !collider) continue;
        if (!skeleton->valid()) skeleton->Initialize();
        if (engine::AnimationState* state = skeleton->state()) {
            state->SetAnimation(0, idle, true);
            // Joined once and kept while pooled, as for coins.
            if (!arePiecesSubscribed) state->Complete += {this, &GemObstacle::ObstacleAnimation_State_Complete};
        }
        // The piece that is saved and later put back is the skeleton's parent, or the skeleton
        // itself when it has none.
        engine::Transform* piece = skeleton->transform()->parent();
        if (!piece) piece = skeleton->transform();
        piece->gameObject()->SetActive(true);
        skeleton->gameObject()->SetActive(true);
        collider->gameObject()->SetActive(true);
        gemsTransform.push_back(piece);
        const engine::Vector3 local = piece->localPosition();
        // Pushed in step with gemsTransform, so one index serves both lists in PreRemove.
        initialGemsPosition.emplace_back(local.x, local.y);
        PlayEffect(IdleEffectName, true, {}, engine::Quaternion::identity(), collider->transform(),
                   TransformMode::Local);
        gems.emplace_back(collider, skeleton);
    }
    // Set after the loop, so that the first placement joins the handler for its whole list and
    // later ones do not join it twice.
    arePiecesSubscribed = true;
}

void GemObstacle::CollidePostBegin(const CustomCollision2D& currentCollision) {
    // Credited per touch: three gems of weight 10 add 30.
    StatisticsManager::Instance()->AddGems(static_cast<float>(gemWeight));
    engine::Collider2D* touched = currentCollision.collider;
    // Without a collider the effect plays at the obstacle itself.
    const engine::Vector3 at = touched ? touched->transform()->position() : transform()->position();
    PlayEffect(PickUpEffectName, false, at, engine::Quaternion::identity(), transform(), TransformMode::World);
    if (!touched) return;
    touched->gameObject()->SetActive(false);
    for (const auto& [collider, skeleton] : gems) {
        if (collider == touched) skeleton->gameObject()->SetActive(false);
    }
}

engine::Vector2 GemObstacle::RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                       float& outYVelocityChangeDuration, engine::Vector2) {
    outYVelocityChangeDuration = -1.0f;
    return currentVelocity;
}

void GemObstacle::ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) {
    // The pause goes on the entry that completed, so each gem keeps its own rhythm.
    if (trackEntry) trackEntry->SetDelay(delayBetweenAnimation);
}

void GemObstacle::OnDestroy() {
    if (arePiecesSubscribed) {
        // The same object and method as joined in Init, which is how the removal finds its entry.
        const engine::AnimationState::EntryHandler::Handler handler{this,
                                                                    &GemObstacle::ObstacleAnimation_State_Complete};
        for (const GemInfo& gem : gemsInfos) {
            if (engine::AnimationState* state = gem.gemAnimation ? gem.gemAnimation->state() : nullptr) {
                state->Complete -= handler;
            }
        }
        arePiecesSubscribed = false;
    }
    AnimatedObstacle::OnDestroy();
}

void GemObstacle::PreRemove() {
    for (std::size_t i = 0; i < gemsTransform.size(); ++i) {
        // Only x and y were saved, so a piece placed at (1.5, 2, 3) returns to (1.5, 2, 0).
        gemsTransform[i]->SetLocalPosition({initialGemsPosition[i].x, initialGemsPosition[i].y, 0.0f});
    }
    // Init only appends to this list, so old pairs would pile up from one use to the next.
    gems.clear();
    AnimatedObstacle::PreRemove();
}
