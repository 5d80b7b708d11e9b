#pragma once
#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/ColliderShape.h"

namespace engine {
class Collider2D;
}

namespace engine::detail {

// The broad phase: every collider that is enabled on an active object, in a
// dynamic tree of world boxes. Queries bring it up to date first (Sync), so
// objects moved since the last query are found where they are now. Main
// thread only, like every scene object.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    bool Contains(const Collider2D* collider) const;

    // Refreshes every registered collider's world shape and tree entry.
    void Sync();

    // Registered colliders whose fat box overlaps `box` and whose object's
    // layer is in `layerMask`, in the order of their instance ids (so the
    // answers of queries never depend on the tree's shape).
    const std::vector<Collider2D*>& Query(const b2AABB& box, std::int32_t layerMask);

    int count() const { return static_cast<int>(colliders_.size()); }
    // Box around every registered collider as of the last Sync.
    const b2AABB& extent() const { return extent_; }

    // A collider's world shape, brought up to date with its transform.
    static const ColliderShape& CurrentShape(const Collider2D* collider);
    // The shape as of the last refresh.
    static const ColliderShape& ShapeOf(const Collider2D* collider);

    // Forgets every collider; colliders still alive notice by generation.
    void Reset();

private:
    PhysicsWorld();

    std::unique_ptr<b2DynamicTree> tree_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> found_;
    b2AABB extent_{};
    std::int32_t queryMask_ = 0;
    std::uint32_t generation_ = 1;
};

}  // namespace engine::detail
