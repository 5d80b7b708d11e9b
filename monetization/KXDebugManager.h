#pragma once
#include <any>
#include <string>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/gui/GUI.h"
#include "platform/math/Rect.h"

// A developer overlay drawn while the framework's debug GUI is on: a toggle
// in the bottom-left corner, the frame rate, the process's memory and the
// application version, and a row of buttons that call registered static
// methods by class and method name.
class KXDebugManager : public SingletonBehaviour<KXDebugManager> {
public:
    static constexpr const char* IRONSOURCE_CLASS_NAME = "KXIronSourceManager";
    static constexpr const char* IRONSOURCE_SHOW_VIDEO_METHOD_NAME = "ShowVideo";
    static constexpr const char* IRONSOURCE_SHOW_VIDEO_LABEL = "IV";
    static constexpr const char* IRONSOURCE_SHOW_INTERSTITIAL_METHOD_NAME = "ShowInterstitial";
    static constexpr const char* IRONSOURCE_SHOW_INTERSTITIAL_LABEL = "II";
    static constexpr const char* CROSSPROMO_CLASS_NAME = "KXCrossPromoManager";
    static constexpr const char* CROSSPROMO_SHOW_INTERSTITIAL_METHOD_NAME = "ShowPromo";
    static constexpr const char* CROSSPROMO_SHOW_INTERSTITIAL_LABEL = "CP";
    static constexpr const char* ON_OFF_LABEL = "ON/OFF";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One button of the row; nothing when the class or its public method
    // is not found.
    void ShowGUIButton(const std::string& className, const std::string& methodName, const std::string& buttonLabel,
                       std::vector<std::any> parameters);

    bool isNeedToShow = true;
    unsigned int mb = 0;
    unsigned int free = 0;
    float buttonSize = 0;
    float buttonsOffset = 0;
    std::string bundleVersion;
    std::string bundleShortVersion;
    engine::GUIStyle labelsStyle;
    engine::Rect needToShowRect;
    engine::Rect fpsRect;
    engine::Rect usedMemoryRect;
    engine::Rect bundleVersionRect;

    template <class V>
    void Fields(V& v) {
        v("isNeedToShow", isNeedToShow);
    }

private:
    void CustomGUI_OnDebugGUI();
};
