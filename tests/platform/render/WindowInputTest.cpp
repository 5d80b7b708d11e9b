/*
 * Builds SDL events by hand, passes them to one WindowInput and checks what the engine then
 * reports, so no window has to be opened. Mouse and key tests feed an event, run a frame and read
 * the static Input state, since a press, move or release shows for the frame that takes it up.
 * Window events are checked right after feeding, with no frame in between, through Screen,
 * WindowEvents, ApplicationEvents and a listening component. The steps within a test build on each
 * other, so their order matters.
 */
#include <SDL2/SDL_events.h>

#include "platform/camera/Screen.h"
#include "platform/device/ApplicationEvents.h"
#include "platform/input/Input.h"
#include "platform/render/WindowEvents.h"
#include "platform/render/WindowInput.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Handed to Handle with each event. SDL counts y down from the top and the engine up from the
// bottom, so y = 20 is expected back as 300 - 20 = 280.
constexpr int kHeight = 300;

// The event starts zeroed, so fields not set here, such as the window id and click count, read as
// 0.
SDL_Event MouseButton(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// data1 and data2 carry the new width and height for a size change; the other window events fed
// here leave them 0.
SDL_Event WindowEvent(SDL_WindowEventID id, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

SDL_Event Key(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Notes the application reports it hears.
class Listener : public Component {
public:
    // Kept in order of arrival, so a test can check both the sequence and that nothing came twice.
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};

class WindowInputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // This override replaces the base's SetUp, which therefore runs only because it is called
        // here.
        EngineTest::SetUp();
        listener = GameObject::Create("Listener")->AddComponent<Listener>();
    }
    void Feed(const SDL_Event& e) { input.Handle(e, kHeight); }

    WindowInput input;
    // Not owned: the component belongs to the object created in SetUp, and nothing here deletes
    // it.
    Listener* listener = nullptr;
};

TEST_F(WindowInputTest, LeftButtonIsATouchWithScreenPositionsFromTheBottom) {
    struct Step {
        SDL_Event event;
        TouchPhase phase;
        Vector2 position;
    };
    // One press followed through to its release: the move counts as a touch only because the
    // button went down in the step before.
    const Step steps[] = {
        {MouseButton(true, SDL_BUTTON_LEFT, 10, 20), TouchPhase::Began, {10, 280}},
        {MouseMove(30, 40), TouchPhase::Moved, {30, 260}},
        {MouseButton(false, SDL_BUTTON_LEFT, 50, 60), TouchPhase::Ended, {50, 240}},
    };
    for (const Step& s : steps) {
        Feed(s.event);
        engine->RunFrames(1);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
        EXPECT_EQ(Input::GetTouch(0).phase, s.phase);
        EXPECT_EQ(Input::GetTouch(0).position, s.position);
        EXPECT_EQ(Input::mousePosition(), (Vector3{s.position.x, s.position.y, 0}));
    }
    // With no new event the ended touch lasts no further frame.
    engine->RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

// SDL numbers the middle button 2 and the right one 3, while Input has the right at 1 and the
// middle at 2, so the index can't be had by subtracting one.
TEST_F(WindowInputTest, OtherButtonsAndMovesWithoutAPressAreOnlyTheMouse) {
    Feed(MouseMove(5, 5));
    Feed(MouseButton(true, SDL_BUTTON_RIGHT, 5, 5));
    engine->RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(2));
    // A release and another button's press reach the same frame, and both must take effect.
    Feed(MouseButton(false, SDL_BUTTON_RIGHT, 5, 5));
    Feed(MouseButton(true, SDL_BUTTON_MIDDLE, 5, 5));
    engine->RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowInputTest, KeysMapToEngineCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode engine;
    };
    // Picks both ends of ranges that SDL doesn't number in one run: F13 to F15 don't follow F12,
    // and keypad 0 comes after keypad 9. The last two rows have no engine code and must give None.
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape},
                          {SDLK_a, KeyCode::A},
                          {SDLK_z, KeyCode::Z},
                          {SDLK_0, KeyCode::Alpha0},
                          {SDLK_SPACE, KeyCode::Space},
                          {SDLK_UP, KeyCode::UpArrow},
                          {SDLK_LEFT, KeyCode::LeftArrow},
                          {SDLK_F1, KeyCode::F1},
                          {SDLK_F12, KeyCode::F12},
                          {SDLK_CAPSLOCK, KeyCode::CapsLock},
                          {SDLK_F15, KeyCode::F15},
                          {SDLK_KP_0, KeyCode::Keypad0},
                          {SDLK_KP_9, KeyCode::Keypad9},
                          {SDLK_KP_ENTER, KeyCode::KeypadEnter},
                          {SDLK_LSHIFT, KeyCode::LeftShift},
                          {SDLK_PAGEDOWN, KeyCode::PageDown},
                          {SDLK_DELETE, KeyCode::Delete},
                          {SDLK_SLASH, KeyCode::Slash},
                          {SDLK_AUDIOPLAY, KeyCode::None},
                          {1, KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(WindowInput::ToKeyCode(c.sdl), c.engine) << SDL_GetKeyName(c.sdl);

    Feed(Key(true, SDLK_ESCAPE));
    engine->RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Feed(Key(true, SDLK_ESCAPE, true));  // auto-repeat is no new press
    engine->RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // Still held, though no longer newly pressed.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Feed(Key(false, SDLK_ESCAPE));
    engine->RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(WindowInputTest, FocusMinimiseAndCloseBecomeApplicationReports) {
    std::vector<bool> foreground;
    WindowEvents::foregroundChanged() += [&](bool f) { foreground.push_back(f); };

    // Repeats must collapse: two focus losses give one "blur", and minimised plus hidden give one
    // "pause". The way back does the same, with restored and shown giving one "resume".
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Feed(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Feed(WindowEvent(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_FALSE(ApplicationEvents::isFocused());
    EXPECT_FALSE(WindowEvents::inForeground());
    Feed(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Feed(WindowEvent(SDL_WINDOWEVENT_SHOWN));
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(WindowEvents::inForeground());
    EXPECT_FALSE(input.closeRequested());
    // The close event and SDL_QUIT both ask to quit, yet the listener hears a single "quit".
    Feed(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Feed(quit);

    EXPECT_EQ(listener->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
    EXPECT_EQ(foreground, (std::vector<bool>{false, true}));
    EXPECT_TRUE(input.closeRequested());
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(WindowInputTest, LosingFocusCancelsAHeldTouch) {
    Feed(MouseButton(true, SDL_BUTTON_LEFT, 10, 10));
    // Lets the press become a touch first, so that the focus loss has one to cancel.
    engine->RunFrames(1);
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    engine->RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The release that comes later belongs to no touch.
    Feed(MouseButton(false, SDL_BUTTON_LEFT, 10, 10));
    engine->RunFrames(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowInputTest, NewSizeIsTheScreensUnlessEmpty) {
    Feed(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360));
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    // An empty size is ignored, leaving the 640 x 360 set before.
    Feed(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
}

}  // namespace
