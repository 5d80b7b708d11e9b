#pragma once
#include <SDL2/SDL_events.h>

#include "platform/input/Input.h"

namespace engine {

// Turns a window's SDL events into the engine's input and the application's
// reports: the left mouse button is finger 0 (a touch begins, moves and
// ends with it) besides being the mouse; keys are fed by key code; focus
// changes go to ApplicationEvents, minimising and restoring to
// WindowEvents, a new size to Screen, closing to a quit request.
class WindowInput {
public:
    // `windowHeight` turns SDL's rows from the top into screen pixels from
    // the bottom.
    void Handle(const SDL_Event& event, int windowHeight);
    bool closeRequested() const { return closeRequested_; }

    // The engine key of an SDL key; KeyCode::None for keys it has no code for.
    static KeyCode ToKeyCode(SDL_Keycode key);

private:
    void HandleWindowEvent(const SDL_WindowEvent& e);

    bool touching_ = false;
    bool closeRequested_ = false;
};

}  // namespace engine
