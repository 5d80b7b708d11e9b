/*
 * Holds the screen's size, density, orientation, rotation settings and sleep timeout as shared
 * static values. The setters only store: none of them notifies a camera. Camera reads the size
 * afresh at each conversion, while Camera2D has to be refreshed through UpdateCameraMatrix when it
 * follows the screen's height.
 */
#include "platform/camera/Screen.h"

#include "platform/core/StaticState.h"

namespace engine {
namespace {

// A landscape phone of the game's reference class.
struct ScreenState {
    int width = 1920;
    // With Camera's default orthographicSize of 540 and full rect, this height makes one world
    // unit one pixel.
    int height = 1080;
    float dpi = 320.0f;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeLeft = true;
    bool landscapeRight = true;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

ScreenState g_screen;
// Assigning a fresh ScreenState restores the member initializers, so a new field with an
// initializer needs no change here.
StaticReset reset_{"engine::Screen", [] { g_screen = ScreenState{}; }};

}  // namespace

const char* ToString(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Unknown:
            return "Unknown";
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        case ScreenOrientation::AutoRotation:
            return "AutoRotation";
    }
    // Reached when an integer cast to the enum matches none of its named values.
    return "Unknown";
}

int Screen::width() { return g_screen.width; }
int Screen::height() { return g_screen.height; }

void Screen::SetResolution(int width, int height) {
    // Both sides are checked before either is stored, so 800 x 0 leaves the old width in place as
    // well.
    if (width < 1 || height < 1) return;
    g_screen.width = width;
    g_screen.height = height;
}

float Screen::dpi() { return g_screen.dpi; }
void Screen::SetDpi(float dpi) { g_screen.dpi = dpi; }

ScreenOrientation Screen::orientation() { return g_screen.orientation; }
// Does not swap width and height: choosing Portrait at 1920 x 1080 still reports 1920 wide.
void Screen::SetOrientation(ScreenOrientation orientation) { g_screen.orientation = orientation; }
bool Screen::autorotateToPortrait() { return g_screen.portrait; }
void Screen::SetAutorotateToPortrait(bool on) { g_screen.portrait = on; }
bool Screen::autorotateToPortraitUpsideDown() { return g_screen.portraitUpsideDown; }
void Screen::SetAutorotateToPortraitUpsideDown(bool on) { g_screen.portraitUpsideDown = on; }
bool Screen::autorotateToLandscapeLeft() { return g_screen.landscapeLeft; }
void Screen::SetAutorotateToLandscapeLeft(bool on) { g_screen.landscapeLeft = on; }
bool Screen::autorotateToLandscapeRight() { return g_screen.landscapeRight; }
void Screen::SetAutorotateToLandscapeRight(bool on) { g_screen.landscapeRight = on; }

int Screen::sleepTimeout() { return g_screen.sleepTimeout; }
void Screen::SetSleepTimeout(int value) { g_screen.sleepTimeout = value; }

}  // namespace engine
