/*
 * Serves the GUI's shared needs: the retina factor, the camera zoom, point conversion and the
 * input lock. The static calls look up the singleton and, when there is none, do nothing or hand
 * the point back unchanged. Input keeps the set of blocking senders and switches the UI manager to
 * match, while the developer panel reads the same set to show who holds the lock. That panel is
 * drawn only between OnEnable and OnDisable.
 */
#include "screens/GUIManager.h"

#include <algorithm>
#include <string>

#include "flight/GameManager.h"
#include "framework/CustomGUI.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/gui/GUI.h"
#include "platform/input/UIManager.h"
#include "platform/math/Rect.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SpriteKit.h"
#include "screens/GUIPopupManager.h"

ENGINE_REGISTER_COMPONENT(GUIManager);

namespace {

// Below 0 until first asked.
float& guiMultiplier() {
    // The negative start marks the value as not yet worked out, as real factors are 1 or 2; the
    // reset restores it, so that the next call asks the sprite kit again.
    static float value = -1.0f;
    static engine::StaticReset reset{"GUIManager::guiMultiplier", [] { value = -1.0f; }};
    return value;
}

}  // namespace

float GUIManager::GUIMultiplier() {
    float& cached = guiMultiplier();
    if (cached < 0.0f) cached = engine::SpriteKit::IsRetina() ? 2.0f : 1.0f;
    return cached;
}

engine::Vector3 GUIManager::GUICameraPosition() const {
    return guiCamera ? guiCamera->transform()->position() : engine::Vector3{};
}

void GUIManager::ChangeCameraZoomFactor() {
    // Stored even when there is no camera to apply it to.
    defaultGUICameraZoom = GameManager::DefaultCameraZoom();
    if (!guiCamera) return;
    guiCamera->SetZoomFactor(defaultGUICameraZoom);
    guiCamera->UpdateCameraMatrix();
}

// [SECTION] Input lock

void GUIManager::InputDisable(engine::Component* sender) {
    if (GUIManager* manager = Instance()) manager->Input(sender, false);
}

void GUIManager::InputEnable(engine::Component* sender) {
    if (GUIManager* manager = Instance()) manager->Input(sender, true);
}

// The lock is a set and not a counter. If A locks twice and B once, the list holds A and B; one
// unlock from A leaves B, and input returns when B unlocks too.
void GUIManager::Input(engine::Component* sender, bool enable) {
    // A sender destroyed while it held the lock can never let go of it.
    std::erase_if(disablesInput, [](const engine::Ref<engine::Component>& held) { return !held; });
    if (enable) {
        // Whoever unlocks, the GUI comes back once nobody holds it.
        if (sender) std::erase_if(disablesInput, [sender](const auto& held) { return held.get() == sender; });
        // A null sender removes nobody but still gets here, so it can bring input back once the
        // last holder has been destroyed.
        if (!disablesInput.empty()) return;
        engine::UIManager::SetTransitionLocked(false);
        engine::UIManager::SetInputEnabled(true);
        return;
    }
    // A null or destroyed sender could not be matched by a later unlock, so it may not take the
    // lock.
    if (!sender || sender->IsDestroyed()) return;
    const bool held = std::any_of(disablesInput.begin(), disablesInput.end(),
                                  [sender](const auto& entry) { return entry.get() == sender; });
    // Added once at most, so a single unlock is enough however often the sender has locked.
    if (!held) disablesInput.emplace_back(sender);
    // Set again on every lock, even if the sender was already listed, so both switches agree with
    // the non-empty list.
    engine::UIManager::SetTransitionLocked(true);
    engine::UIManager::SetInputEnabled(false);
}

// [SECTION] Points

engine::Vector3 GUIManager::ScreenToWorldPoint(engine::Vector3 screenPosition) {
    GUIManager* manager = Instance();
    // Without a manager or camera the point comes back unconverted, still in screen coordinates.
    if (!manager || !manager->guiCamera || !manager->guiCamera->screenCamera()) return screenPosition;
    return manager->guiCamera->screenCamera()->ScreenToWorldPoint(screenPosition);
}

engine::Vector3 GUIManager::WorldToScreenPoint(engine::Vector3 worldPosition) {
    GUIManager* manager = Instance();
    if (!manager || !manager->guiCamera || !manager->guiCamera->screenCamera()) return worldPosition;
    return manager->guiCamera->screenCamera()->WorldToScreenPoint(worldPosition);
}

// [SECTION] Developer panel

void GUIManager::CustomGUI_OnDebugGUI() {
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    if (isNeedShowDisableStack) {
        std::string caption;
        for (const auto& sender : disablesInput) {
            // A destroyed sender stays in the list until the next Input call and shows up here as
            // an empty line.
            if (sender) caption += sender->gameObject()->name();
            caption += "\n";
        }
        // The open list is itself a button: pressing it closes the list and brings back the small
        // one.
        if (engine::GUI::Button(engine::Rect(w - 400, h - 400, 400, 400), caption)) isNeedShowDisableStack = false;
    } else if (engine::GUI::Button(engine::Rect(w - 100, h - 100, 100, 100), "Input disable")) {
        isNeedShowDisableStack = true;
    }
    struct Entry {
        const char* caption;
        // Distances back from the screen's far edges, not positions: on a 1000 by 800 screen, 200
        // and 200 put the button at 800, 600.
        float x, y;
        GUIPopupType type;
    };
    static constexpr Entry entries[] = {
        {"Renewable", 200, 100, GUIPopupType::RenewableSubscription},
        {"FirstLaunch", 300, 100, GUIPopupType::FirstLaunchSubscription},
        {"Foolish", 300, 200, GUIPopupType::FoolishSubscription},
        {"Invite", 200, 200, GUIPopupType::Invite},
    };
    for (const Entry& entry : entries) {
        if (engine::GUI::Button(engine::Rect(w - entry.x, h - entry.y, 100, 100), entry.caption)) {
            if (GUIPopupManager* popups = GUIPopupManager::Instance())
                popups->ShowPopup(entry.type, nullptr, false, true, false);
        }
    }
}

// [SECTION] Lifecycle

void GUIManager::Awake() {
    // The base class sets up the singleton first, before this class's own start-up work.
    SingletonBehaviour<GUIManager>::Awake();
    ChangeCameraZoomFactor();
}

void GUIManager::OnEnable() { CustomGUI::OnDebugGUI().Add({this, &GUIManager::CustomGUI_OnDebugGUI}); }

void GUIManager::OnDisable() { CustomGUI::OnDebugGUI().Remove({this, &GUIManager::CustomGUI_OnDebugGUI}); }
