/*
 * Builds a named object with one collider in a single call, for the physics tests. Each shape
 * helper goes through Place for the object and its position, adds the component and then shapes it
 * with its setters. The returned pointer is the component; the object is reached through it.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Physics2D.h"

namespace physicstest {

// Small builders for scenes of colliders; every object is a root unless a
// parent is given.
inline engine::GameObject* Place(const std::string& name, engine::Vector2 at, engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(name);
    // Passing false keeps the local values instead of the world position, and the position set
    // next is then read relative to the parent.
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

inline engine::BoxCollider2D* Box(engine::Vector2 at, engine::Vector2 size, engine::Transform* parent = nullptr) {
    auto* c = Place("Box", at, parent)->AddComponent<engine::BoxCollider2D>();
    // The component is already on its object when the size is set, so the setter reshapes a live
    // collider.
    c->SetSize(size);
    return c;
}

inline engine::CircleCollider2D* Circle(engine::Vector2 at, float radius) {
    auto* c = Place("Circle", at)->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(radius);
    return c;
}

inline engine::CapsuleCollider2D* Capsule(engine::Vector2 at, engine::Vector2 size,
                                          engine::CapsuleDirection2D direction = engine::CapsuleDirection2D::Vertical) {
    auto* c = Place("Capsule", at)->AddComponent<engine::CapsuleCollider2D>();
    c->SetSize(size);
    c->SetDirection(direction);
    return c;
}

inline engine::PolygonCollider2D* Polygon(engine::Vector2 at, std::vector<engine::Vector2> points) {
    auto* c = Place("Polygon", at)->AddComponent<engine::PolygonCollider2D>();
    // The points were taken by value, so they can be moved on without touching the caller's list.
    c->SetPoints(std::move(points));
    return c;
}

inline engine::EdgeCollider2D* Edge(engine::Vector2 at, std::vector<engine::Vector2> points) {
    auto* c = Place("Edge", at)->AddComponent<engine::EdgeCollider2D>();
    c->SetPoints(std::move(points));
    return c;
}

// The penguin's capsule, as the game sizes it.
inline const engine::Vector2 kPenguin{40, 80};

}  // namespace physicstest
