#pragma once

namespace engine {

enum class ScreenOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
const char* ToString(ScreenOrientation orientation);

// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The stand-in device's screen. The runner and tests set its size; the
// window back end reports its real size through SetResolution.
class Screen {
public:
    static int width();
    static int height();
    // Ignores sizes below one pixel (a minimised window reports 0).
    static void SetResolution(int width, int height);
    static float dpi();
    static void SetDpi(float dpi);

    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool autorotateToPortrait();
    static void SetAutorotateToPortrait(bool on);
    static bool autorotateToPortraitUpsideDown();
    static void SetAutorotateToPortraitUpsideDown(bool on);
    static bool autorotateToLandscapeLeft();
    static void SetAutorotateToLandscapeLeft(bool on);
    static bool autorotateToLandscapeRight();
    static void SetAutorotateToLandscapeRight(bool on);

    // Seconds before the device dims, or a SleepTimeout value.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

}  // namespace engine
