#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/camera/Screen.h"
#include "platform/core/Debug.h"

namespace engine {
namespace {

// SDL's video is started once and kept for the life of the process: closing
// the display connection again leaks inside the X libraries, and a second
// window needs it anyway. Returns the reason when it cannot start.
const std::string& StartVideo() {
    static const std::string failure = [] {
        // Software frames are shown through the window's own surface; a
        // GPU-backed one would make SDL re-create the window on first use,
        // which reads as a trip to the background and back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("the display cannot be used: ") + SDL_GetError();
        return std::string();
    }();
    return failure;
}

bool HasDisplayName() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

bool Window::DisplayAvailable(std::string* why) {
    if (!HasDisplayName()) {
        if (why) *why = "no display (DISPLAY is not set)";
        return false;
    }
    const std::string& failure = StartVideo();
    if (!failure.empty()) {
        if (why) *why = failure;
        return false;
    }
    return true;
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height) {
    if (!HasDisplayName()) {
        Debug::LogError("No window can be opened: no display (DISPLAY is not set)");
        return nullptr;
    }
    if (const std::string& failure = StartVideo(); !failure.empty()) {
        Debug::LogError("No window can be opened: " + failure);
        return nullptr;
    }
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        double fit = std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    // Made for GL from the start: SDL would otherwise re-create the window when
    // the accelerated renderer comes, which reads as a trip to the background
    // and back. Without GL here, a plain window (drawn in software).
    const Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = forced && SDL_strcasecmp(forced, "software") == 0;
    SDL_Window* w = nullptr;
    if (!software) {
        w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             flags | SDL_WINDOW_OPENGL);
    }
    if (!w) w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) {
        Debug::LogError(std::string("No window can be opened: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window(w));
    Screen::SetResolution(window->width(), window->height());
    return window;
}

Window::~Window() { SDL_DestroyWindow(window_); }

void Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_.Handle(e, height());
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define ENGINE_WINDOW_AVX2 1

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Red and blue swapped in each word, eight words at a time (a frame's copy
// is most of what presenting it costs here), from word `x` on; returns the
// first word left. The window's words are written past the caches (they
// are only read by the display), so they are not read in first: that was a
// third of the copy's memory traffic. The caller fences after the last row.
__attribute__((target("avx2"))) int SwapRedBlueAvx2(const Uint32* from, Uint32* to, int x, int n) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7,
                                           10, 9, 8, 11, 14, 13, 12, 15);
    for (; x + 8 <= n; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(to + x), _mm256_shuffle_epi8(p, order));
    }
    _mm256_zeroupper();
    return x;
}
#endif

inline Uint32 SwapRedBlue(Uint32 p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); }

// The picture's RGBA bytes into a window surface of 32-bit (A)RGB words,
// the usual X11 one, a word at a time: SDL's blit between the two orders
// takes each pixel apart. False for other formats.
bool CopyToArgb(const SDL_Surface* frame, SDL_Surface* target) {
    if (frame->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(frame) || SDL_MUSTLOCK(target)) return false;
    const Uint32 format = target->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
#ifdef ENGINE_WINDOW_AVX2
    const bool avx2 = HasAvx2();
#endif
    for (int y = 0; y < frame->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame->pixels) + y * frame->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        int x = 0;
#ifdef ENGINE_WINDOW_AVX2
        if (avx2 && reinterpret_cast<std::uintptr_t>(to) % 4 == 0) {
            // Streamed stores go to whole 32-byte blocks: the words before the first one one by one.
            for (; x < frame->w && reinterpret_cast<std::uintptr_t>(to + x) % 32 != 0; ++x)
                to[x] = SwapRedBlue(from[x]);
            x = SwapRedBlueAvx2(from, to, x, frame->w);
        }
#endif
        for (; x < frame->w; ++x) to[x] = SwapRedBlue(from[x]);
    }
#ifdef ENGINE_WINDOW_AVX2
    if (avx2) _mm_sfence();
#endif
    return true;
}

}  // namespace

void Window::Present(SDL_Surface* frame) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target || !frame) return;
    if (frame->w == target->w && frame->h == target->h) {
        if (!CopyToArgb(frame, target)) SDL_BlitSurface(frame, nullptr, target, nullptr);
    } else {
        SDL_BlitScaled(frame, nullptr, target, nullptr);
    }
    SDL_UpdateWindowSurface(window_);
}

}  // namespace engine
