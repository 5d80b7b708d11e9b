/*
 * Turns orientation changes into a shared rotation type and an event for listeners such as root
 * layouters. Awake and Update run CheckOrientation, which compares the current orientation with
 * the last one seen and calls a Rotate method when a new one calls for it. That method reorders
 * the base size in the settings, stores the rotation and then invokes the event. The rotation and
 * the event are static, so they can be used without an instance.
 */
#include "guikit/screen/GUIOrientationManager.h"

#include <algorithm>

#include "guikit/screen/SizeHelperSettings.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GUIOrientationManager);

using engine::DeviceOrientation;
using engine::Screen;
using engine::ScreenOrientation;

namespace {

struct Statics {
    // Stays Both until the first Rotate call.
    GUILayouterRotationType currentRotationType = GUILayouterRotationType::Both;
    engine::Event<GUILayouterRotationType> onDeviceOrientationChanged;
};

Statics& statics() {
    static Statics s;
    // The reset replaces the whole struct, dropping the listeners together with the rotation.
    static engine::StaticReset reset{"GUIOrientationManager", [] { s = Statics{}; }};
    return s;
}

}  // namespace

GUILayouterRotationType GUIOrientationManager::CurrentRotationType() { return statics().currentRotationType; }

engine::Event<GUILayouterRotationType>& GUIOrientationManager::OnDeviceOrientationChanged() {
    return statics().onDeviceOrientationChanged;
}

void GUIOrientationManager::Awake() {
    SingletonBehaviour::Awake();
    // Must come before CheckOrientation, whose Rotate calls dereference settings.
    settings = &SizeHelperSettings::Instance();
    CheckOrientation();
}

void GUIOrientationManager::CheckOrientation() {
    const bool autoRotates = Screen::autorotateToLandscapeLeft() || Screen::autorotateToLandscapeRight() ||
                             Screen::autorotateToPortrait() || Screen::autorotateToPortraitUpsideDown();
    if (autoRotates) {
        const DeviceOrientation device = engine::Input::deviceOrientation();
        if (device == lastDeviceOrientation) return;
        // Recorded even if no branch below matches, for instance when that direction is not
        // allowed; the earlier rotation then stays in force.
        lastDeviceOrientation = device;
        if ((device == DeviceOrientation::LandscapeLeft && Screen::autorotateToLandscapeLeft()) ||
            (device == DeviceOrientation::LandscapeRight && Screen::autorotateToLandscapeRight())) {
            RotateToLandscape();
        } else if ((device == DeviceOrientation::Portrait && Screen::autorotateToPortrait()) ||
                   (device == DeviceOrientation::PortraitUpsideDown && Screen::autorotateToPortraitUpsideDown())) {
            RotateToPortrait();
        }
        return;
    }
    // Without auto-rotation the device's position is ignored and the screen's own orientation
    // decides.
    const ScreenOrientation screen = Screen::orientation();
    if (screen == lastScreenOrientation) return;
    lastScreenOrientation = screen;
    if (screen == ScreenOrientation::Portrait || screen == ScreenOrientation::PortraitUpsideDown) {
        RotateToPortrait();
    } else if (screen == ScreenOrientation::LandscapeLeft || screen == ScreenOrientation::LandscapeRight) {
        RotateToLandscape();
    }
}

void GUIOrientationManager::RotateToLandscape() {
    // Both values are read before either is written, so 640 by 960 becomes 960 by 640, and a size
    // already in landscape order is unchanged.
    const int larger = std::max(settings->baseWidth, settings->baseHeight);
    const int smaller = std::min(settings->baseWidth, settings->baseHeight);
    settings->baseWidth = larger;
    settings->baseHeight = smaller;
    // Stored before the event, so listeners that ask for CurrentRotationType get the new value.
    statics().currentRotationType = GUILayouterRotationType::Landscape;
    OnDeviceOrientationChanged().Invoke(GUILayouterRotationType::Landscape);
}

// Mirrors RotateToLandscape, with the smaller side as the width. Going from Portrait to
// PortraitUpsideDown also lands here, so listeners can be told the same rotation twice.
void GUIOrientationManager::RotateToPortrait() {
    const int larger = std::max(settings->baseWidth, settings->baseHeight);
    const int smaller = std::min(settings->baseWidth, settings->baseHeight);
    settings->baseWidth = smaller;
    settings->baseHeight = larger;
    statics().currentRotationType = GUILayouterRotationType::Portrait;
    OnDeviceOrientationChanged().Invoke(GUILayouterRotationType::Portrait);
}
