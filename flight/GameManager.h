#pragma once
#include "platform/core/Event.h"
#include "platform/time/TimeSpan.h"

// The application shell. Only the events its listeners need so far.
class GameManager {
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
};
