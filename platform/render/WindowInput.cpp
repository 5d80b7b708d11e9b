#include "platform/render/WindowInput.h"

#include "platform/camera/Screen.h"
#include "platform/device/ApplicationEvents.h"
#include "platform/render/WindowEvents.h"

namespace engine {
namespace {

// SDL numbers buttons left 1, middle 2, right 3; the engine left 0, right 1, middle 2.
int ToEngineButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

KeyCode WindowInput::ToKeyCode(SDL_Keycode key) {
    // Below 128 both use the (lower-case) ASCII code.
    if (key > 0 && key < 128) return static_cast<KeyCode>(key);
    switch (key) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        default:
            break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    return KeyCode::None;
}

void WindowInput::Handle(const SDL_Event& event, int windowHeight) {
    auto at = [windowHeight](int x, int y) {
        return Vector2{static_cast<float>(x), static_cast<float>(windowHeight - y)};
    };
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            Vector2 p = at(event.motion.x, event.motion.y);
            Input::FeedMouseMove(p);
            if (touching_) Input::FeedTouchMove(0, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            int button = ToEngineButton(event.button.button);
            if (button < 0) break;
            Vector2 p = at(event.button.x, event.button.y);
            Input::FeedMouseMove(p);
            Input::FeedMouseButton(button, down);
            if (button != 0) break;
            if (down && !touching_) {
                Input::FeedTouchBegin(0, p);
                touching_ = true;
            } else if (!down && touching_) {
                Input::FeedTouchEnd(0, p);
                touching_ = false;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key != KeyCode::None) Input::FeedKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_QUIT:
            if (!closeRequested_) {
                closeRequested_ = true;
                ApplicationEvents::RequestQuit();
            }
            break;
        default:
            break;
    }
}

void WindowInput::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ApplicationEvents::SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press whose release goes to another window would stay down for good.
            if (touching_) {
                Input::FeedTouchCancel(0);
                Input::FeedMouseButton(0, false);
                touching_ = false;
            }
            ApplicationEvents::SetFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            WindowEvents::ReportForeground(false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            WindowEvents::ReportForeground(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Screen::SetResolution(e.data1, e.data2);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (!closeRequested_) {
                closeRequested_ = true;
                ApplicationEvents::RequestQuit();
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
