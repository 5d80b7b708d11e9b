/*
 * Draws the debug overlay from a handler that is subscribed to the framework's debug GUI event
 * while the component is enabled. Awake must run first, because it works out the button size, text
 * style and rectangles that drawing reads. Each draw handles the toggle, then the text readings,
 * then the button row, where buttonsOffset carries the horizontal position from one button to the
 * next. The buttons find their targets by name through the reflection registry, so this code needs
 * no link to the classes it calls.
 */
#include "monetization/KXDebugManager.h"

#include <algorithm>
#include <cmath>

#include "framework/CustomGUI.h"
#include "host/Reflection/ReflectionHelper.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/device/SystemInfo.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(KXDebugManager);

namespace {

using Modules::Trellis::Reflection::BindingFlags;
using Modules::Trellis::Reflection::MemberRegistry;
using Modules::Trellis::Reflection::ReflectionHelper;

// A shorter side of 1080 gives buttons of 1080 / 12.8 = 84.375 on each side.
constexpr float kButtonsPerShorterSide = 12.8f;
constexpr unsigned long long kBytesPerMB = 1048576ull;

}  // namespace

void KXDebugManager::Awake() {
    SingletonBehaviour::Awake();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Measuring by the shorter side gives the same size in portrait and landscape.
    buttonSize = std::min(height, width) / kButtonsPerShorterSide;
    labelsStyle.fontSize = 30;
    labelsStyle.fontStyle = engine::FontStyle::Bold;
    labelsStyle.normal.textColor = engine::Color::magenta();
    labelsStyle.alignment = engine::TextAnchor::UpperLeft;
    // GUI y grows downwards, so one button height less than the screen height rests the toggle on
    // the bottom edge.
    needToShowRect = engine::Rect(0, height - buttonSize, buttonSize, buttonSize);
    fpsRect = engine::Rect(70, 30, 200, 30);
    usedMemoryRect = engine::Rect(70, 60, 200, 30);
    bundleVersionRect = engine::Rect(70, 120, 200, 30);
}

void KXDebugManager::OnEnable() { CustomGUI::OnDebugGUI().Add({this, &KXDebugManager::CustomGUI_OnDebugGUI}); }

// Must name the same object and method as OnEnable, or the handler stays subscribed.
void KXDebugManager::OnDisable() { CustomGUI::OnDebugGUI().Remove({this, &KXDebugManager::CustomGUI_OnDebugGUI}); }

void KXDebugManager::CustomGUI_OnDebugGUI() {
    // Drawn before the early return, so a hidden overlay can be switched on again.
    if (engine::GUI::Button(needToShowRect, ON_OFF_LABEL)) isNeedToShow = !isNeedToShow;
    if (!isNeedToShow) return;

    // A frame of no length has no rate to show.
    const float frame = engine::Time::unscaledDeltaTime();
    // Unscaled time keeps the rate right when the game is slowed or paused. A frame of 0.033 s
    // gives 30.3, shown as 30.
    const long long fps = frame > 0.0f ? std::llround(1.0f / frame) : 0;
    engine::GUI::Label(fpsRect, std::to_string(fps) + " FPS", labelsStyle);

    // Integer division drops the remainder: 300,000,000 bytes show as 286.
    mb = static_cast<unsigned int>(engine::SystemInfo::residentMemoryBytes() / kBytesPerMB);
    free = 0;
    engine::GUI::Label(usedMemoryRect, std::to_string(mb) + " MB USED / " + std::to_string(free) + " MB FREE",
                       labelsStyle);

    bundleVersion = "0";
    bundleShortVersion = engine::Application::version();
    engine::GUI::Label(bundleVersionRect, bundleShortVersion + "(" + bundleVersion + ")", labelsStyle);

    // Starts the row just right of the toggle. Without this reset on each draw the row would move
    // further right every time.
    buttonsOffset = buttonSize;
    ShowGUIButton(IRONSOURCE_CLASS_NAME, IRONSOURCE_SHOW_VIDEO_METHOD_NAME, IRONSOURCE_SHOW_VIDEO_LABEL, {});
    ShowGUIButton(IRONSOURCE_CLASS_NAME, IRONSOURCE_SHOW_INTERSTITIAL_METHOD_NAME, IRONSOURCE_SHOW_INTERSTITIAL_LABEL,
                  {});
    ShowGUIButton(CROSSPROMO_CLASS_NAME, CROSSPROMO_SHOW_INTERSTITIAL_METHOD_NAME, CROSSPROMO_SHOW_INTERSTITIAL_LABEL,
                  {});
}

void KXDebugManager::ShowGUIButton(const std::string& className, const std::string& methodName,
                                   const std::string& buttonLabel, std::vector<std::any> parameters) {
    // Each early return comes before the offset advances, so a button that is not found leaves no
    // gap in the row.
    if (className.empty() || methodName.empty()) return;
    Modules::Trellis::Type type = MemberRegistry::FindType(className);
    if (!type) return;
    const auto* method = ReflectionHelper::FindMethod(type, methodName, BindingFlags::Public | BindingFlags::Static);
    if (!method) return;
    const float height = static_cast<float>(engine::Screen::height());
    if (engine::GUI::Button(engine::Rect(buttonsOffset, height - buttonSize, buttonSize, buttonSize), buttonLabel)) {
        // The lookup asked for static methods, so no instance is passed.
        method->invoke(nullptr, parameters);
    }
    buttonsOffset += buttonSize;
}
