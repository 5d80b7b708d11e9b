#include <SDL2/SDL.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/Window.h"
#include "platform/sprites/ColorQuad.h"
#include "support/EngineTest.h"

using namespace engine;

// The desktop's message bus library, which SDL's video starts, keeps one
// buffer that no pointer of its own leads to; it is not this program's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

class WindowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        if (!Window::DisplayAvailable(&why)) GTEST_SKIP() << "window back end not tested: " << why;
    }
};

TEST_F(WindowTest, OpensShowsFramesAndClosesOnQuit) {
    auto window = Window::Open("render test", 320, 200);
    ASSERT_TRUE(window);
    EXPECT_EQ(Screen::width(), window->width());
    EXPECT_EQ(Screen::height(), window->height());

    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->orthographicSize = static_cast<float>(Screen::height()) / 2;
    auto* quad = GameObject::Create("Quad")->AddComponent<ColorQuad>();
    quad->SetTintColor(Color::red());
    auto backend = std::make_shared<SdlRenderBackend>();
    backend->SetWindow(window.get());
    RenderBackend::SetCurrent(backend);
    for (int i = 0; i < 3; ++i) {
        window->PollEvents();
        engine->RunFrames(1);
    }
    EXPECT_EQ(backend->width(), window->width());
    EXPECT_EQ(backend->ReadPixels().GetPixel(backend->width() / 2, backend->height() / 2), Color32(Color::red()));
    // What the window shows is that frame.
    SDL_Surface* shown = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->format->BytesPerPixel, 4);
    SDL_LockSurface(shown);
    Uint32 pixel = static_cast<const Uint32*>(shown->pixels)[(shown->h / 2) * (shown->pitch / 4) + shown->w / 2];
    SDL_UnlockSurface(shown);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, shown->format, &r, &g, &b);
    EXPECT_EQ((Color32{r, g, b, 255}), Color32(Color::red()));
    EXPECT_FALSE(window->closeRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    window->PollEvents();
    EXPECT_TRUE(window->closeRequested());
    EXPECT_TRUE(engine->quitRequested());
    RenderBackend::SetCurrent(nullptr);
    backend.reset();
    window.reset();
}

}  // namespace
