#pragma once
#include <utility>
#include <vector>

#include "flight/CollidableObject.h"
#include "flight/FlyingCharacter.h"
#include "flight/Ground.h"
#include "flight/LevelSettings.h"
#include "platform/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "support/EngineTest.h"

namespace flighttest {

// An object that lets the penguin through unchanged, as money does.
class PassThrough : public CollidableObject {
public:
    engine::Vector2 RecalculateFlyingVelocity(engine::Vector2 v, float& d, engine::Vector2) override {
        d = -1.0f;
        return v;
    }
};

// The flight world: a penguin of capsule 40 x 80 standing clear of a ground
// whose top is the line y = 0, no gravity unless a test sets it, and the
// states and contacts the penguin reports.
class FlightTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::LayerMask::SetLayerName(8, "FlyingCharacter");
        LevelSettings& settings = LevelSettings::Instance();
        settings.groundMinResultVelocityQuorrintMode = {0, 0};
        settings.groundMaxResultVelocityQuorrintMode = {100000, 100000};

        ground = MakeBox<Ground>("Ground", {0, -500}, {1000000, 1000});
        ground->type = CollidableType::Ground;

        auto* go = engine::GameObject::Create("Penguin");
        go->SetLayer(8);
        go->transform()->SetPosition({0, 100, 0});
        // The capsule sits on a child, as on the template: the casts start from
        // its local position through the penguin's transform.
        auto* body = engine::GameObject::Create("Collider");
        body->SetLayer(8);
        body->transform()->SetParent(go->transform(), false);
        auto* capsule = body->AddComponent<engine::CapsuleCollider2D>();
        capsule->SetSize({40, 80});
        penguin = go->AddComponent<FlyingCharacter>();
        penguin->characterCollider = capsule;
        penguin->gravityAccelerationUpMoving = 0;
        penguin->gravityAccelerationDownMoving = 0;
        penguin->gravityCosmosAccelerationUpMoving = 0;
        penguin->gravityCosmosAccelerationDownMoving = 0;
        penguin->xVelocityForDeath = 100;
        penguin->minStickAngle = 60;
        penguin->InitFlyingCharacter(false);
        penguin->targetMaxXVelocity = -2000;

        FlyingCharacter::OnFlyingCharacterStateChanged() += {this, &FlightTest::OnState};
        FlyingCharacter::OnCollide() += {this, &FlightTest::OnContact};
    }

    template <class T>
    T* MakeBox(const char* name, engine::Vector2 centre, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({centre.x, centre.y, 0});
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go->template AddComponent<T>();
    }

    // The penguin flying at the position with the velocity.
    void Fly(engine::Vector3 at, engine::Vector2 velocity) {
        penguin->transform()->SetPosition(at);
        penguin->SetCurrentFlyingCharacterState(FlyingCharacterState::Flying);
        penguin->flyingVelocity = velocity;
        states.clear();
    }

    void OnState(FlyingCharacter*, FlyingCharacterState state) { states.push_back(state); }
    void OnContact(CollidableType type, CollisionReactionType) { contacts.push_back(type); }

    Ground* ground = nullptr;
    FlyingCharacter* penguin = nullptr;
    std::vector<FlyingCharacterState> states;
    std::vector<CollidableType> contacts;
};

}  // namespace flighttest
