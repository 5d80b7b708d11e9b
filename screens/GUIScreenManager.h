#pragma once
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "guikit/control/GUIControl.h"
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/resources/TemplateRef.h"
#include "screens/GUIScreen.h"
#include "screens/GUIScreenType.h"

class LoaderScreen;
class SwitchPlane;

// Keeps the screen templates and the screen stack: makes or reuses the
// requested screen, puts it in front of the others, optionally covers the
// change with the transition plane, and hides, deactivates or destroys the
// old one. Also builds the always-present screens and hides the start-up
// splash after loading.
class GUIScreenManager : public SingletonBehaviour<GUIScreenManager> {
public:
    // Depth along z; larger is farther from the camera.
    static constexpr float SCREENS_MAX_Z_POSITION = 500.0f;
    static constexpr float SCREENS_Z_POSITION_DIFFERENCE = 150.0f;
    static constexpr float SWITCH_PLANE_Z_POSITION = -450.0f;
    static constexpr float ALWAYS_EXIST_SCREENS_MAX_Z_POSITION = 150.0f;
    static constexpr float ALWAYS_EXIST_SCREENS_Z_POSITION_DIFFERENCE = 50.0f;
    static constexpr float LOADING_SCREEN_Z_POSITION_DIFFERENCE = 20.0f;

    // GUIScreen templates, looked up by their screen type (first match).
    std::vector<engine::TemplateRef> screenTemplates;
    std::vector<GUIScreenType> clearingHistoryScreens;
    std::vector<GUIScreenType> alwaysExistScreensTypes;
    engine::TemplateRef switchPlaneTemplate;
    engine::Ref<LoaderScreen> loaderScreen;

    template <class V>
    void Fields(V& v) {
        v("screenTemplates", screenTemplates);
        v("clearingHistoryScreens", clearingHistoryScreens);
        v("alwaysExistScreensTypes", alwaysExistScreensTypes);
        v("switchPlaneTemplate", switchPlaneTemplate);
        v("loaderScreen", loaderScreen);
    }

    void ShowScreen(GUIScreenType screenType, const GUIControl::Callback& onFinished = nullptr,
                    bool isNeedSwitchPlane = false);
    void HideScreen(GUIScreenType screenType, const GUIControl::Callback& onFinished = nullptr,
                    bool isNeedSwitchPlane = false, bool isNeedDestroyScreen = true,
                    bool isHideBeforeSwitchPlane = false);
    void HideCurrentScreen(const GUIControl::Callback& onFinished = nullptr, bool isNeedSwitchPlane = false,
                           bool isNeedDestroyScreen = true, bool isHideBeforeSwitchPlane = false);
    void HideCurrentAndShow(GUIScreenType screenType, const GUIControl::Callback& onFinished = nullptr,
                            bool isNeedSwitchPlane = false, bool isNeedDestroyScreen = true,
                            bool isHideBeforeSwitchPlane = false);

    // The stacked screen of the type, else the always-present one; null when
    // there is none or it is not a T.
    template <class T>
    T* ScreenByType(GUIScreenType type) const {
        GUIScreen* screen = ScreenFromListByType(activeScreens, type);
        if (!screen) screen = ScreenFromListByType(alwaysExistScreens, type);
        return dynamic_cast<T*>(screen);
    }
    GUIScreenType LastActiveScreenType() const;
    // The template of the type, or null after logging the error.
    const engine::TemplateRef* ScreenTemplateByType(GUIScreenType type) const;
    static GUIScreen* ScreenFromListByType(const std::vector<engine::Ref<GUIScreen>>& list, GUIScreenType type);
    // The screen type a screen template names in its data.
    static GUIScreenType ScreenTypeOf(const engine::TemplateRef& screenTemplate);

    // Waits for the end of the frame, then runs the callback when set.
    engine::Routine EndOfFrameExecution(engine::Action<> callback);
    // Three seconds of real time, then the splash hides.
    engine::Routine WaitLoading();

    SwitchPlane* CachedSwitchPlane();
    void CreateAlwaysExistScreens();

    // The stack, oldest first; the last is the current screen. Hidden screens
    // that were not destroyed stay in it, deactivated.
    const std::vector<engine::Ref<GUIScreen>>& ActiveScreens() const { return activeScreens; }
    const std::vector<engine::Ref<GUIScreen>>& AlwaysExistScreens() const { return alwaysExistScreens; }

    // The splash wait started after loading; the splash's panel stops it.
    engine::Coroutine waitRoutine;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowScreenStep(GUIScreenType screenType, const GUIControl::Callback& onFinished);
    void GameManager_OnGamePreLoad();
    void GameManager_OnGamePostLoad();

    std::vector<engine::Ref<GUIScreen>> activeScreens;
    std::vector<engine::Ref<GUIScreen>> alwaysExistScreens;
    engine::Ref<SwitchPlane> cachedSwitchPlane;
};
