#pragma once
#include <memory>
#include <string>

#include "platform/render/WindowInput.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine {

// The desktop window the game shows its frames in. Its events reach the
// engine through PollEvents (see WindowInput); its size is the screen's.
class Window {
public:
    // Whether a window can be opened here: a display is named (DISPLAY or
    // WAYLAND_DISPLAY) and SDL's video starts on it. When not, `why` says so.
    static bool DisplayAvailable(std::string* why = nullptr);
    // Opens a resizable window of that size, shrunk (keeping its shape) to fit
    // the display, and gives the screen its size. Null, with the reason
    // logged as an error, when no window can be opened.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands every waiting window event to the engine; call once a frame,
    // before the frame runs.
    void PollEvents();
    // The window was closed (a quit was requested then).
    bool closeRequested() const { return input_.closeRequested(); }
    int width() const;
    int height() const;

    // Shows a software frame through the window's surface, scaled when its
    // size differs from the window's (accelerated frames are presented by
    // their renderer).
    void Present(SDL_Surface* frame);
    SDL_Window* sdlWindow() const { return window_; }

private:
    explicit Window(SDL_Window* window) : window_(window) {}

    SDL_Window* window_ = nullptr;
    WindowInput input_;
};

}  // namespace engine
