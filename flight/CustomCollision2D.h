#pragma once
#include "platform/math/Vector3.h"

namespace engine {
class Collider2D;
struct RaycastHit2D;
}  // namespace engine

// One contact of the penguin with a course object.
struct CustomCollision2D {
    engine::Collider2D* collider = nullptr;       // the touched object's collider
    engine::Collider2D* otherCollider = nullptr;  // the penguin's capsule
    engine::Vector3 point;                        // world contact point, z 0
    bool isFlyingCharacterFiery = false;

    CustomCollision2D() = default;
    // From a cast hit: the hit's collider and point.
    CustomCollision2D(const engine::RaycastHit2D& hit, engine::Collider2D* capsule, bool isFiery);
    // From a collider pair: the closest point of the two, or the midpoint of
    // their reference points when the distance query has none.
    CustomCollision2D(engine::Collider2D* touched, engine::Collider2D* capsule, bool isFiery);
};
