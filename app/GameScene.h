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

    // The upgrade tutorial's overlay is not built, so that tutorial never
    // ends by play and until it ends the menu shows no upgrades. It is passed
    // once the flight tutorials (the dive's last) are finished by play. The
    // scripted player and a person at the window both call it.
    static void PassUnfinishableTutorials();

    // Queues the sprite sheets to be decoded on a thread of their own, so a
    // screen or course location shown for the first time does not stall its
    // frame while its sheet decodes (a window's game calls it; headless play
    // never decodes a sheet).
    static void DecodeSheetsAhead();

private:
    void ServiceInitialization_OnServicesInitialized();

    engine::GameObject* root = nullptr;
    std::unique_ptr<ServiceInitialization> services;
};
