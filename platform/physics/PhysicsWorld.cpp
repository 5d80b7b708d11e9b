/*
 * Holds the registered colliders in a flat list for walking and in a Box2D tree for box lookups.
 * Each collider carries its own list slot, tree proxy and generation, so membership and removal
 * need no search. Sync refreshes the shapes and touches the tree only where a shape has left its
 * fattened box. Query does not call Sync, so it answers from the shapes as last refreshed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/StaticState.h"
#include "platform/physics/Collider2D.h"

namespace engine::detail {
namespace {

StaticReset reset_{"engine::Physics2D", [] { PhysicsWorld::Get().Reset(); }};

// The tree keeps each collider in a box larger than its shape, so small
// moves need no tree update. Box2D's own margin is sized for metres; ours
// grows with the collider (a quarter of its larger side, at least one unit).
b2AABB Fatten(const b2AABB& box) {
    b2Vec2 size = box.upperBound - box.lowerBound;
    // A 100 by 40 box gets a margin of 25 on each side; a 2 by 2 box gets the minimum of 1.
    float margin = std::max(1.0f, 0.25f * std::max(size.x, size.y));
    b2AABB fat;
    fat.lowerBound = box.lowerBound - b2Vec2(margin, margin);
    fat.upperBound = box.upperBound + b2Vec2(margin, margin);
    return fat;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : tree_(std::make_unique<b2DynamicTree>()) {}

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

void PhysicsWorld::Add(Collider2D* c) {
    if (Contains(c)) return;
    c->Refresh();
    c->generation_ = generation_;
    c->slot_ = static_cast<int>(colliders_.size());
    c->treeAabb_ = Fatten(c->shape_.aabb);
    c->proxy_ = tree_->CreateProxy(c->treeAabb_, c);
    colliders_.push_back(c);
}

void PhysicsWorld::Remove(Collider2D* c) {
    // A collider from before a Reset still holds old numbers; they are cleared without touching
    // the new tree, where the same proxy id may belong to another collider.
    if (!Contains(c)) {
        c->slot_ = c->proxy_ = -1;
        return;
    }
    tree_->DestroyProxy(c->proxy_);
    auto slot = static_cast<std::size_t>(c->slot_);
    Collider2D* last = colliders_.back();
    // The last entry fills the gap, so removal takes constant time but changes the list order.
    // When c is itself the last entry this changes nothing, and its slot is cleared below.
    colliders_[slot] = last;
    last->slot_ = c->slot_;
    colliders_.pop_back();
    c->slot_ = c->proxy_ = -1;
}

bool PhysicsWorld::Contains(const Collider2D* c) const {
    return c->slot_ >= 0 && c->generation_ == generation_ && static_cast<std::size_t>(c->slot_) < colliders_.size() &&
           colliders_[static_cast<std::size_t>(c->slot_)] == c;
}

void PhysicsWorld::Sync() {
    bool first = true;
    for (Collider2D* c : colliders_) {
        c->Refresh();
        const b2AABB& box = c->shape_.aabb;
        if (first) {
            extent_ = box;
            first = false;
        } else {
            extent_.Combine(box);
        }
        // Still inside the fattened box, so the tree entry remains correct and the costlier move
        // is skipped.
        if (c->treeAabb_.Contains(box)) continue;
        c->treeAabb_ = Fatten(box);
        tree_->MoveProxy(c->proxy_, c->treeAabb_, b2Vec2_zero);
    }
    if (first) extent_ = b2AABB{};
}

const std::vector<Collider2D*>& PhysicsWorld::Query(const b2AABB& box, std::int32_t layerMask) {
    struct Collect {
        PhysicsWorld* world;
        const b2AABB* box;
        bool QueryCallback(int proxyId) {
            auto* c = static_cast<Collider2D*>(world->tree_->GetUserData(proxyId));
            // The fat tree box is loose; test the collider's own box too.
            if (LayerMask::Contains(world->queryMask_, c->gameObject()->layer()) &&
                b2TestOverlap(c->shape_.aabb, *box)) {
                world->found_.push_back(c);
            }
            return true;
        }
    };
    // The result is this shared list, so the next Query overwrites what an earlier caller still
    // refers to.
    found_.clear();
    queryMask_ = layerMask;
    Collect collect{this, &box};
    tree_->Query(&collect, box);
    std::sort(found_.begin(), found_.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return found_;
}

const ColliderShape& PhysicsWorld::CurrentShape(const Collider2D* c) {
    c->Refresh();
    return c->shape_;
}

const ColliderShape& PhysicsWorld::ShapeOf(const Collider2D* c) { return c->shape_; }

void PhysicsWorld::Reset() {
    for (Collider2D* c : colliders_) c->slot_ = c->proxy_ = -1;
    colliders_.clear();
    found_.clear();
    extent_ = b2AABB{};
    tree_ = std::make_unique<b2DynamicTree>();
    // Makes Contains fail for colliders that kept a slot number from the old list.
    ++generation_;
}

}  // namespace engine::detail
