#include "flight/GameManager.h"

#include <algorithm>

#include "guikit/screen/ScreenDimensions.h"
#include "platform/camera/Screen.h"
#include "platform/core/StaticState.h"

namespace {
struct Statics {
    engine::Event<bool, bool, engine::TimeSpan> onGameSuspend;
    engine::Event<> onGameUnload;
    engine::Event<> onGamePreLoad;
    engine::Event<> onGamePostLoad;
    engine::Event<> onGameMemoryWarning;
    float defaultCameraZoom = -1.0f;
    engine::Event<> onGameStart;
    engine::Event<> onGameRestart;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"GameManager", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<bool, bool, engine::TimeSpan>& GameManager::OnGameSuspend() { return statics().onGameSuspend; }
engine::Event<>& GameManager::OnGameUnload() { return statics().onGameUnload; }
engine::Event<>& GameManager::OnGamePreLoad() { return statics().onGamePreLoad; }
engine::Event<>& GameManager::OnGamePostLoad() { return statics().onGamePostLoad; }
engine::Event<>& GameManager::OnGameMemoryWarning() { return statics().onGameMemoryWarning; }

float GameManager::DefaultCameraZoom() {
    float& zoom = statics().defaultCameraZoom;
    if (zoom < 0.0f) {
        const float byHeight =
            static_cast<float>(engine::Screen::height()) / static_cast<float>(ScreenDimensions::Height());
        const float byWidth =
            static_cast<float>(engine::Screen::width()) / static_cast<float>(ScreenDimensions::Width());
        zoom = byHeight < 1.0f ? std::min(byWidth, byHeight) : std::max(byWidth, byHeight);
    }
    return zoom;
}
engine::Event<>& GameManager::OnGameStart() { return statics().onGameStart; }
engine::Event<>& GameManager::OnGameRestart() { return statics().onGameRestart; }

// The shell's runs, screens and time scale come with the flight core.
float GameManager::GameMultiplier() { return 2.0f; }
void GameManager::StartGame(bool) {}
void GameManager::StopGame(GUIScreenType) {}
void GameManager::RestartGame() {}
void GameManager::PauseGame(bool, engine::Component*) {}
void GameManager::ChangeTimeScale(float) {}
void GameManager::ChangeTimeScale(float, float, float) {}
