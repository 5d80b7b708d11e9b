#pragma once
#include "framework/SingletonBehaviour.h"
#include "guikit/layout/GUILayoutTypes.h"
#include "platform/camera/Screen.h"
#include "platform/core/Event.h"
#include "platform/input/Input.h"

class SizeHelperSettings;

// Follows the device (or, without auto-rotation, the screen) orientation,
// swaps the reference size between portrait and landscape and tells the root
// layouters.
class GUIOrientationManager : public SingletonBehaviour<GUIOrientationManager> {
public:
    static GUILayouterRotationType CurrentRotationType();
    static engine::Event<GUILayouterRotationType>& OnDeviceOrientationChanged();

    void Awake() override;
    void Update() override { CheckOrientation(); }

    void CheckOrientation();
    void RotateToLandscape();
    void RotateToPortrait();

private:
    engine::DeviceOrientation lastDeviceOrientation = engine::DeviceOrientation::Unknown;
    engine::ScreenOrientation lastScreenOrientation = engine::ScreenOrientation::Unknown;
    SizeHelperSettings* settings = nullptr;
};
