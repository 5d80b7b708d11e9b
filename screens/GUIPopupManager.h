#pragma once
#include <string>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "guikit/control/GUIControl.h"
#include "platform/core/Object.h"
#include "platform/resources/TemplateRef.h"
#include "screens/GUIPopup.h"
#include "screens/GUIPopupType.h"

// Makes a popup from its template on every request and destroys it once it
// has hidden. One popup shows at a time: later requests wait in a first-in,
// first-out queue unless they ask to overlay, which opens on top at once.
class GUIPopupManager : public SingletonBehaviour<GUIPopupManager> {
public:
    // A waiting request.
    struct GUIPopupInfo {
        GUIPopupType popupType = GUIPopupType::None;
        GUIControl::Callback onShowCallback;
        bool isImmediately = false;

        GUIPopupInfo() = default;
        GUIPopupInfo(GUIPopupType type, GUIControl::Callback callback, bool immediately)
            : popupType(type), onShowCallback(std::move(callback)), isImmediately(immediately) {}
    };

    static constexpr float POPUPS_MAX_Z_POSITION = 0.0f;
    static constexpr float POPUPS_Z_POSITION_DIFFERENCE = 150.0f;
    static constexpr int POPUPS_SORTING_GROUP_ORDER_DIFFERENCE = 10;
    // Popups sort above every screen's and the HUD's own orders (up to the
    // run's tutorial overlays), under the loading screen and the switch plane.
    static constexpr int POPUPS_SORTING_GROUP_BASE_ORDER = 100;

    // GUIPopup templates, looked up by their popup type (first match).
    std::vector<engine::TemplateRef> popupTemplates;
    GUIPopupType debugPopupType = GUIPopupType::None;
    std::string debugShowButton = "ShowDebugPopup";
    std::string debugHideButton = "HideDebugPopup";

    template <class V>
    void Fields(V& v) {
        v("popupTemplates", popupTemplates);
        v("debugPopupType", debugPopupType);
        v("debugShowButton", debugShowButton);
        v("debugHideButton", debugHideButton);
    }

    // onFinished gets the popup once its show has finished.
    void ShowPopup(GUIPopupType popupType, const GUIControl::Callback& onFinished = nullptr,
                   bool isOverlayedPopup = false, bool isDuplicationAllowed = true, bool isImmediately = false);
    // Open popups only; queued requests do not count.
    bool IsPopupActive(GUIPopupType popupType) const;
    bool IsAnyPopupActive() const;
    // Waiting behind an open popup.
    bool IsPopupQueued(GUIPopupType popupType) const;
    // The template of the type, or null after logging the error.
    const engine::TemplateRef* PopupTemplateByType(GUIPopupType popupType) const;
    // The popup type a popup template names in its data.
    static GUIPopupType PopupTypeOf(const engine::TemplateRef& popupTemplate);

    void ShowDebugPopup();
    void HideDebugPopup();

    void GUIPopup_OnHide(GUIPopup* popup);

    const std::vector<GUIPopupInfo>& PopupsQueue() const { return popupsQueue; }
    // Open popups, bottom first.
    const std::vector<engine::Ref<GUIPopup>>& ActivePopups() const { return activePopups; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OpenPopup(GUIPopupType popupType, const GUIControl::Callback& onFinished, bool isImmediately);

    std::vector<GUIPopupInfo> popupsQueue;
    std::vector<engine::Ref<GUIPopup>> activePopups;
};
