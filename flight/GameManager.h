#pragma once
#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "platform/time/TimeSpan.h"
#include "screens/GUIScreenType.h"

// The application shell.
class GameManager : public SingletonBehaviour<GameManager> {
public:
    // Every move to or from the background, and once after start-up:
    // (isEnteredBackground, isStartApplication, time since the last change).
    static engine::Event<bool, bool, engine::TimeSpan>& OnGameSuspend();
    // The application quits, before the stored settings are flushed.
    static engine::Event<>& OnGameUnload();
    // Once at start-up, after the post-loaded managers exist and before the
    // level is made: the screen manager builds the always-present screens.
    static engine::Event<>& OnGamePreLoad();
    // Once at start-up, after the level exists and the first screen was chosen.
    static engine::Event<>& OnGamePostLoad();
    // The platform reports low memory.
    static engine::Event<>& OnGameMemoryWarning();

    // The GUI camera's zoom, from the screen against the GUI reference size;
    // worked out on first use and kept.
    static float DefaultCameraZoom();
    // A run starts.
    static engine::Event<>& OnGameStart();
    // A restart has rebuilt the level.
    static engine::Event<>& OnGameRestart();
    // Scale of effects and GUI pixels: 1 on a high-resolution sprite platform, else 2.
    static float GameMultiplier();

    bool IsPersonalDataRemovingInProgress() const { return isPersonalDataRemovingInProgress; }

    void StartGame(bool isForced);
    void StopGame(GUIScreenType next);
    void RestartGame();
    void PauseGame(bool isPaused, engine::Component* pauseSender);
    void ChangeTimeScale(float target);
    void ChangeTimeScale(float startValue, float finalValue, float duration);

private:
    bool isPersonalDataRemovingInProgress = false;
};
