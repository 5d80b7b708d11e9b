/*
 * Runs a group of coins that share one obstacle but are pulled and collected one by one. Init
 * starts the idle loops and records each coin's transform and starting position; UpdateObstacle
 * then moves coins inside the magnet radius towards the character. A collision pays out, plays
 * effect and sound, and switches off the touched object only. PreRemove puts the moved coins back,
 * relying on the two lists that Init fills in step.
 */
#include "world/CoinObstacle.h"

#include <cmath>

#include "flight/AudioManager.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/BitManager.h"
#include "progression/StatisticsManager.h"

ENGINE_REGISTER_COMPONENT(CoinObstacle);

namespace {
// One axis of the magnet: land on the target when the step would pass it.
float StepToward(float from, float to, float step) {
    // The step is a distance and must not be negative. From 2 to 10 with step 3 the result is 5;
    // from 8 it is 10, since the remaining 2 is less than 3, so the coin never overshoots and
    // jitters around the target.
    const float left = to - from;
    if (std::fabs(left) < step) return to;
    return from + (left < 0.0f ? -step : step);
}
}  // namespace

BitManager* CoinObstacle::CachedBitManager() {
    // An empty cache is looked up again on the next call, so a manager created later is still
    // found. The result can be null.
    if (!cachedBitManager) cachedBitManager = BitManager::InstanceIfExist();
    return cachedBitManager.get();
}

void CoinObstacle::OnDestroy() {
    // The listeners point at this object, so they are taken off before the base teardown runs.
    if (arePiecesSubscribed) SubscribePieces(false);
    AnimatedObstacle::OnDestroy();
}

// Each coin's completion step is joined once and kept while pooled: pooled
// skeletons complete nothing, and reuse adds no listener.
void CoinObstacle::SubscribePieces(bool subscribe) {
    arePiecesSubscribed = subscribe;
    // Adding and removing use the same object and method pair, so the removal names the listener
    // that was added.
    const engine::AnimationState::EntryHandler::Handler handler{this, &CoinObstacle::ObstacleAnimation_State_Complete};
    for (const auto& coin : coinsAnimations) {
        engine::AnimationState* state = coin ? coin->state() : nullptr;
        if (!state) continue;
        if (subscribe) {
            state->Complete += handler;
        } else {
            state->Complete -= handler;
        }
    }
}

void CoinObstacle::Init(engine::Vector3 position, float maxRightBoundXPosition) {
    AnimatedObstacle::Init(position, maxRightBoundXPosition);
    // Both lists are rebuilt together, so index i means the same coin in each; PreRemove depends
    // on that.
    coinsTransform.clear();
    initialCoinsPosition.clear();
    // Only the first name in the idle sequence is used. If it gives no animation, both lists stay
    // empty and the magnet has nothing to move.
    const engine::Animation* idle = idleAnimationSequence.empty() ? nullptr : IdleAnimation(idleAnimationSequence[0]);
    if (idle) {
        for (const auto& coin : coinsAnimations) {
            if (!coin) continue;
            if (!coin->valid()) coin->Initialize();
            if (engine::AnimationState* state = coin->state()) state->SetAnimation(0, idle, true);
            // The coin's parent is what gets moved and restored, when there is one; otherwise the
            // animation's own transform takes that role.
            engine::Transform* piece = coin->transform()->parent();
            if (!piece) piece = coin->transform();
            piece->gameObject()->SetActive(true);
            coinsTransform.push_back(piece);
            const engine::Vector3 local = piece->localPosition();
            initialCoinsPosition.emplace_back(local.x, local.y);
        }
    }
    // Waits for an idle animation because the loop above, which initialises coins that are not yet
    // valid, runs only with one.
    if (idle && !arePiecesSubscribed) SubscribePieces(true);
    // Squared once here so that the update needs no square root: a radius of 3 gives 9, and a coin
    // 2 away on both axes measures 8 and is pulled.
    sqrMagneticRadius = defaultMagneticRadius * defaultMagneticRadius;
}

void CoinObstacle::UpdateObstacle(float deltaTime, float distance, engine::Vector2 currentFlyingCharacterPosition,
                                  float leftCameraXPosition, engine::Vector2 currentFlyingCharacterVelocity) {
    AnimatedObstacle::UpdateObstacle(deltaTime, distance, currentFlyingCharacterPosition, leftCameraXPosition,
                                     currentFlyingCharacterVelocity);
    const engine::Vector2 target = currentFlyingCharacterPosition;
    float magnet = 1.0f;
    bool magnetRead = false;
    for (engine::Transform* coin : coinsTransform) {
        const engine::Vector3 p = coin->position();
        const float dx = target.x - p.x;
        const float dy = target.y - p.y;
        if (dx * dx + dy * dy > sqrMagneticRadius) continue;
        // The booster is looked up at most once per update, and only when some coin is in range.
        if (!magnetRead) {
            magnetRead = true;
            BitManager* bits = CachedBitManager();
            if (bits && bits->IsBoosterAvailable(BitBoosterType::MoneyMagnet)) {
                magnet = bits->GetBoosterMultiplier(BitBoosterType::MoneyMagnet);
            }
        }
        // Each axis has its own speed and stops on its own, so the path need not be straight. A
        // speed of 10 with magnet 2 and a delta of 0.02 gives a step of 0.4.
        const engine::Vector2 step = magneticSpeedPerSecond * (magnet * deltaTime);
        coin->SetPosition({StepToward(p.x, target.x, step.x), StepToward(p.y, target.y, step.y), 0.0f});
    }
}

void CoinObstacle::CollidePostBegin(const CustomCollision2D& currentCollision) {
    // The payout is twice the weight for each contact, so the default weight of 10 adds 20.
    StatisticsManager::Instance()->AddCoins(static_cast<float>(coinWeight * 2));
    engine::Collider2D* touched = currentCollision.collider;
    const engine::Vector3 at = touched ? touched->transform()->position() : transform()->position();
    PlayEffect(PickUpEffectName, false, at, engine::Quaternion::identity(), transform(), TransformMode::World);
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(CollisionSoundName);
    // Must come after the position was read for the effect; the group's other coins stay in play.
    if (touched) touched->gameObject()->SetActive(false);
}

engine::Vector2 CoinObstacle::RecalculateFlyingVelocity(engine::Vector2 currentVelocity,
                                                        float& outYVelocityChangeDuration, engine::Vector2) {
    // The velocity is handed back unchanged, so picking up a coin does not bend the flight.
    outYVelocityChangeDuration = -1.0f;
    return currentVelocity;
}

void CoinObstacle::ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) {
    // Replaces the base handling without calling it: a completed coin entry only gets the pause
    // between animations.
    if (trackEntry) trackEntry->SetDelay(delayBetweenAnimation);
}

void CoinObstacle::PreRemove() {
    for (std::size_t i = 0; i < coinsTransform.size(); ++i) {
        // Undoes the magnet's movement before the base removal, so the pieces are back in their
        // layout; z is set to 0.
        coinsTransform[i]->SetLocalPosition({initialCoinsPosition[i].x, initialCoinsPosition[i].y, 0.0f});
    }
    AnimatedObstacle::PreRemove();
}
