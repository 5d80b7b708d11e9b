#pragma once

namespace engine {
class GameObject;
}

// The start-up scene: the shell's template, whose managers build the rest
// (the GUI, the services, the level) as the shell starts the application.
engine::GameObject* LoadGameScene();
