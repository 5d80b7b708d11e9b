#pragma once
#include <string>

#include "platform/math/Vector2.h"
#include "platform/physics/Collider2D.h"
#include "world/AnimatedObstacle.h"

// A bouncing walrus with a tail that pushes differently from its body and
// turns toward the result board that lands on it.
class WalrusObstacle : public AnimatedObstacle {
public:
    engine::Ref<engine::Collider2D> tailCollider;
    engine::Vector2 tailSpeedIncreasingVector;
    std::string tailCollisionAnimationName;
    std::string leftResultAnimationName;
    std::string rightResultAnimationName;

    // Placement also restores the template's collision animation, so a tail
    // hit of an earlier use does not play for body hits.
    void Init(engine::Vector3 position, float maxRightBoundXPosition) override;
    void CollidePreBegin(const CustomCollision2D& currentCollision) override;
    void Level_OnBoardEndFalling(float leftBorderPosition, float rightBorderPosition) override;
    void ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) override;

    template <class V>
    void Fields(V& v) {
        AnimatedObstacle::Fields(v);
        v("tailCollider", tailCollider);
        v("tailSpeedIncreasingVector", tailSpeedIncreasingVector);
        v("tailCollisionAnimationName", tailCollisionAnimationName);
        v("leftResultAnimationName", leftResultAnimationName);
        v("rightResultAnimationName", rightResultAnimationName);
    }
};
