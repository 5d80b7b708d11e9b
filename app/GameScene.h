#pragma once
#include <memory>

#include "monetization/ServiceInitialization.h"

namespace engine {
class GameObject;
}

// The start-up scene: the shell's template, whose managers build the rest
// (the GUI, the level, the first screen) once the framework services the
// start-up queue brings up are ready.
class GameScene {
public:
    // Makes the shell and starts the services; false when the shell's template is missing.
    bool Load();
    engine::GameObject* Root() const { return root; }

private:
    void ServiceInitialization_OnServicesInitialized();

    engine::GameObject* root = nullptr;
    std::unique_ptr<ServiceInitialization> services;
};
