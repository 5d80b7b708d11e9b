/*
 * Steps the countdown and tells listeners when its whole second changes.
 */
#include "screens/GUITimer.h"

void GUITimer::UpdateTimer(float deltaTime) {
    const float old = timerInSeconds;
    if (old <= 0.0f || !isActive) return;
    SetTimerInSeconds(old - deltaTime);
    if (timerInSeconds <= 0.0f) {
        SetTimerInSeconds(0.0f);
        isActive = false;
    }
    if (OnTimerChanged.Empty()) return;
    // From 3.2 a step of 0.4 leaves 2.8, so listeners get 3.
    if (timerInSeconds <= 0.0f || static_cast<int>(old) != static_cast<int>(timerInSeconds))
        OnTimerChanged.Invoke(static_cast<int>(old));
}
