#pragma once
#include <string>

#include "world/AnimatedObstacle.h"

// A bouncing seal; a touched one keeps repeating its after-collision
// animation for the rest of its use.
class SealObstacle : public AnimatedObstacle {
public:
    std::string idleAfterCollisionAnimationName;

    void CollidePreBegin(const CustomCollision2D& currentCollision) override;
    void ObstacleAnimation_State_Complete(engine::TrackEntry* trackEntry) override;

    template <class V>
    void Fields(V& v) {
        AnimatedObstacle::Fields(v);
        v("idleAfterCollisionAnimationName", idleAfterCollisionAnimationName);
    }
};
