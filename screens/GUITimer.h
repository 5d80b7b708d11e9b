#pragma once
#include "platform/core/Event.h"

// A countdown in seconds stepped by its owner. It counts only while active
// and above 0, and stays at 0, inactive, once it gets there.
class GUITimer {
public:
    explicit GUITimer(float timerStartValue) : timerInSeconds(timerStartValue), isActive(timerStartValue > 0.0f) {}

    // The whole seconds held before a step, raised when they change and on
    // the step that reaches 0.
    engine::Event<int> OnTimerChanged;

    bool IsActive() const { return isActive; }
    void SetIsActive(bool value) { isActive = value; }
    int TimeLeft() const { return static_cast<int>(timerInSeconds); }
    float TimerInSeconds() const { return timerInSeconds; }
    void SetTimerInSeconds(float value) {
        if (value != timerInSeconds) timerInSeconds = value;
    }

    void UpdateTimer(float deltaTime);

private:
    float timerInSeconds = 0.0f;
    bool isActive = false;
};
