/*
 * Declares a coin group whose settings are exposed through Fields, while the magnet radius, coin
 * transforms and start positions are run state rebuilt by Init. The magnet moves the transforms
 * during updates, and PreRemove restores them from the saved positions.
 */
#pragma once
#include <vector>

#include "world/AnimatedObstacle.h"

class BitManager;

// A group of coins: each coin is taken on its own, doubled for the player,
// and flies to a penguin within the magnet radius.
class CoinObstacle : public AnimatedObstacle {
public:
    static constexpr const char* PickUpEffectName = "FxCoinPickUp";
    static constexpr const char* CollisionSoundName = "coin_collision";

    // Entries may be null; Init and the subscription step skip those.
    std::vector<engine::Ref<engine::SkeletonAnimation>> coinsAnimations;
    float defaultMagneticRadius = 0.0f;
    // Speeds for x and y separately, multiplied by the booster and the frame time.
    engine::Vector2 magneticSpeedPerSecond;
    float delayBetweenAnimation = 0.0f;
    // Half of what one contact pays, because the collision code doubles it.
    int coinWeight = 10;

    // Run state.
    float sqrMagneticRadius = -1.0f;
    // Plain pointers that own nothing, in the same order as initialCoinsPosition.
    std::vector<engine::Transform*> coinsTransform;
    // Local x and y only; z is not kept and is written as 0 on restoring.
    std::vector<engine::Vector2> initialCoinsPosition;

    BitManager* CachedBitManager();

    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void UpdateObstacle(float deltaTime, float distance, engine::Vector2 currentFlyingCharacterPosition,
                        float leftCameraXPosition, engine::Vector2 currentFlyingCharacterVelocity) override;
    void CollidePostBegin(const CustomCollision2D& currentCollision) override;
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 currentVelocity, float& outYVelocityChangeDuration,
                                              engine::Vector2 additionalVelocity) override;
    void ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) override;
    void PreRemove() override;
    void OnDestroy() override;

    template <class V>
    void Fields(V& v) {
        AnimatedObstacle::Fields(v);
        v("coinsAnimations", coinsAnimations);
        v("defaultMagneticRadius", defaultMagneticRadius);
        v("magneticSpeedPerSecond", magneticSpeedPerSecond);
        v("delayBetweenAnimation", delayBetweenAnimation);
        v("coinWeight", coinWeight);
    }

private:
    void SubscribePieces(bool subscribe);
    engine::Ref<BitManager> cachedBitManager;
    // Stops a second Init from adding the listeners again, and tells OnDestroy whether there are
    // any to remove.
    bool arePiecesSubscribed = false;
};
