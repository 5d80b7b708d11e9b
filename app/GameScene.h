#pragma once
#include <memory>

#include "flight/ServiceInitialization.h"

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

    // The special ability and the upgrade tutorial's overlays are not built,
    // so those tutorials never end by play, and until they end the menu shows
    // no upgrades and the whack-a-mole screen no way back. They are passed
    // once the hit tutorial is over, outside a run (not while the swing is
    // awaited or the penguin flies), so before a missed swing's whack-a-mole
    // screen shows. The scripted player and a person at the window both call it.
    static void PassUnfinishableTutorials();

private:
    void ServiceInitialization_OnServicesInitialized();

    engine::GameObject* root = nullptr;
    std::unique_ptr<ServiceInitialization> services;
};
