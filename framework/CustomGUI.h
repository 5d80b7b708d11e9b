#pragma once
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "platform/math/Vector2.h"

// The developer overlay switch. In development builds a secret gesture (four
// fingers, the right mouse button, or clicksCount taps inside a screen
// rectangle within secondsForClicks) toggles the overlay; while it is shown,
// every immediate-mode GUI pass raises OnDebugGUI for the managers' developer
// controls. In release builds the component removes itself.
class CustomGUI : public SingletonBehaviour<CustomGUI> {
public:
    static engine::Event<>& OnDebugGUI();
    static bool needShowDebugGui();
    static bool IsDevicePlatform();

    bool IsSimultaneousTouchesSwitchAvailable() const;
    bool IsRightMouseButtonSwitchAvailable() const;
    bool IsMultipleClicksSwitchAvailable() const;

    bool shouldStopTouches = false;
    int clicksCount = 5;
    float secondsForClicks = 2.0f;
    engine::Vector2 clicksRectMinRelativePosition;
    engine::Vector2 clicksRectMaxRelativePosition;

    template <class V>
    void Fields(V& v) {
        v("shouldStopTouches", shouldStopTouches);
        v("clicksCount", clicksCount);
        v("secondsForClicks", secondsForClicks);
        v("clicksRectMinRelativePosition", clicksRectMinRelativePosition);
        v("clicksRectMaxRelativePosition", clicksRectMaxRelativePosition);
    }

    void Awake() override;
    void Update() override;
    void OnGUI() override;

private:
    void RecordTap();
    void ResetClickTimes();

    std::vector<float> clickTimes;
    int clickTimesIndex = 0;
};
