/*
 * Translates one SDL event at a time into calls on the static input, screen and application
 * interfaces. Handle deals with mouse, keys and quit itself and leaves window events to
 * HandleWindowEvent. Two flags outlive a call: touching_ pairs every touch begin with a single end
 * or cancel, and closeRequested_ lets just one quit request out per object. Events must arrive in
 * SDL's order, since a release or a focus loss is judged by the press before it.
 */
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
            // Handle drops the whole event on -1, its position included, so side buttons feed
            // nothing.
            return -1;
    }
}

}  // namespace

KeyCode WindowInput::ToKeyCode(SDL_Keycode key) {
    // Below 128 both use the (lower-case) ASCII code.
    if (key > 0 && key < 128) {
        // The code is looked up, not just cast, so a character without an enumerator gives None
        // instead of a KeyCode that has no name.
        for (const auto& e : EnumNameTable<KeyCode>()) {
            if (static_cast<int>(e.value) == key) return e.value;
        }
        return KeyCode::None;
    }
    // Works by distance from the first key: SDLK_F5 is 4 past SDLK_F1 and becomes F1 + 4, so
    // KeyCode must keep these keys consecutive. F13 to F15 need their own range because SDL's
    // codes jump after F12.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    if (key >= SDLK_F13 && key <= SDLK_F15)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F13) + (key - SDLK_F13));
    // SDL puts keypad 0 after 9, not before 1, so it is left to the table below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    }
    // Keys whose SDL codes do not run parallel to KeyCode. Delete is 127 in SDL and is settled by
    // the ASCII branch, so an entry for it here would not be reached.
    static constexpr struct {
        SDL_Keycode sdl;
        KeyCode key;
    } others[] = {
        {SDLK_KP_0, KeyCode::Keypad0},
        {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
        {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
        {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
        {SDLK_KP_MINUS, KeyCode::KeypadMinus},
        {SDLK_KP_PLUS, KeyCode::KeypadPlus},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_INSERT, KeyCode::Insert},
        {SDLK_HOME, KeyCode::Home},
        {SDLK_END, KeyCode::End},
        {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_CLEAR, KeyCode::Clear},
        {SDLK_PAUSE, KeyCode::Pause},
        {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
        {SDLK_CAPSLOCK, KeyCode::CapsLock},
        {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
        {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_RALT, KeyCode::RightAlt},
        {SDLK_LALT, KeyCode::LeftAlt},
        {SDLK_RGUI, KeyCode::RightWindows},
        {SDLK_LGUI, KeyCode::LeftWindows},
        {SDLK_MODE, KeyCode::AltGr},
        {SDLK_HELP, KeyCode::Help},
        {SDLK_PRINTSCREEN, KeyCode::Print},
        {SDLK_SYSREQ, KeyCode::SysReq},
        {SDLK_MENU, KeyCode::Menu},
        {SDLK_APPLICATION, KeyCode::Menu},
    };
    for (const auto& o : others) {
        if (o.sdl == key) return o.key;
    }
    return KeyCode::None;
}

void WindowInput::Handle(const SDL_Event& event, int windowHeight) {
    // In a window 600 high, SDL's row 0 becomes 600 and row 599 becomes 1.
    auto at = [windowHeight](int x, int y) {
        return Vector2{static_cast<float>(x), static_cast<float>(windowHeight - y)};
    };
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            Vector2 p = at(event.motion.x, event.motion.y);
            Input::FeedMouseMove(p);
            // Motion without the left button held moves the mouse alone; finger 0 exists just
            // between begin and end.
            if (touching_) Input::FeedTouchMove(0, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            int button = ToEngineButton(event.button.button);
            if (button < 0) break;
            Vector2 p = at(event.button.x, event.button.y);
            // The position goes first, so the button change happens where the event did even if no
            // motion event led there.
            Input::FeedMouseMove(p);
            Input::FeedMouseButton(button, down);
            if (button != 0) break;
            // A second press without a release begins no second touch, and a release after a focus
            // loss ends none, as that touch was already cancelled.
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
            // SDL repeats key-down events while a key is held; dropping them leaves one down and
            // one up per press.
            if (event.key.repeat) break;
            KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key != KeyCode::None) Input::FeedKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_QUIT:
            // SDL follows the close of the last window with SDL_QUIT, so both cases test the same
            // flag and whichever comes first makes the request.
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
            // Minimised and hidden may both arrive for one change; ReportForeground ignores the
            // second.
            WindowEvents::ReportForeground(false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            WindowEvents::ReportForeground(true);
            break;
        // SDL sends this for every size change, while SDL_WINDOWEVENT_RESIZED leaves out those
        // made through its own calls.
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
