// The level's developer buttons: clear the dead penguins, force adverts, wipe
// the stored settings and step through the locations. Development builds only.
#include "flight/Level.h"

#if GAME_DEVELOPMENT_BUILD
#include "flight/CustomAdvertisingManager.h"
#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "guikit/screen/ScreenDimensions.h"
#include "platform/camera/Screen.h"
#include "platform/gui/GUI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "world/Background.h"
#include "world/BackgroundManager.h"

namespace {
// The five course locations form a ring: snow, ice, tundra, castellan, colony and back to snow.
// Any other value, StartLocation included, gives StartLocation.
BackgroundType NextLocation(BackgroundType current) {
    switch (current) {
        case BackgroundType::SnowArcticLocation:
            return BackgroundType::IceArcticLocation;
        case BackgroundType::IceArcticLocation:
            return BackgroundType::TundraLocation;
        case BackgroundType::TundraLocation:
            return BackgroundType::CastellanLocation;
        case BackgroundType::CastellanLocation:
            return BackgroundType::ColonyLocation;
        case BackgroundType::ColonyLocation:
            return BackgroundType::SnowArcticLocation;
        default:
            return BackgroundType::StartLocation;
    }
}
}  // namespace

// GUI::Button both draws a button and returns whether it was pressed, so layout and action sit in
// one statement. Rectangles are x, y, width, height: on a screen 1000 wide the right-hand column
// starts at 900 and "Back" at 800.
void Level::CustomGUI_OnDebugGUI() {
    if (!CustomDebug::Enable()) return;
    const auto width = static_cast<float>(engine::Screen::width());
    if (engine::GUI::Button({static_cast<float>((ScreenDimensions::Width() - 100) / 2), 0, 100, 100},
                            "Remove dead /ncharacters")) {
        // The objects in the scene, the list in memory and the stored string are dropped together,
        // so none of the three still holds the dead penguins after the press.
        DestroyDeadFlyingCharaters();
        deadFlyingCharactersSettings.clear();
        CustomPrefs::SetString("dead_characters", "");
    }
    if (engine::GUI::Button({width - 100, 0, 100, 100}, "Video")) {
        if (CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance()) ads->ShowVideo(nullptr, "Default");
    }
    if (engine::GUI::Button({width - 100, 100, 100, 100}, "Interstitial")) {
        if (CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance())
            ads->ShowInterstitial("Default", nullptr);
    }
    engine::GUI::Button({width - 100, 300, 100, 100}, "Generate missions");
    if (engine::GUI::Button({width - 100, 400, 100, 100}, "Reset prefs")) {
        // Save follows at once, so the wipe reaches the disk without waiting for a later save.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
    }
    if (engine::GUI::Button({width - 200, 300, 100, 100}, "Back")) {
        BackgroundManager* backgrounds = BackgroundManager::InstanceIfExist();
        const BackgroundType current =
            currentBackground ? currentBackground->GetBackgroundType() : BackgroundType::StartLocation;
        // The result replaces currentBackground, so the next press steps on from the location made
        // here and later reads of its ground and decal speed go to it.
        if (backgrounds)
            currentBackground = backgrounds->CreateBackground(NextLocation(current), transform(), true, true);
    }
}
#else
// Other builds keep an empty body, so the member stays defined for its callers.
void Level::CustomGUI_OnDebugGUI() {}
#endif
