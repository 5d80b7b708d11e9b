#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>

#include "SourcePaths.h"
#include "guikit/LocalisationManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progression/StatisticsManager.h"
#include "tests/screens/GuiFixture.h"

namespace screenstest {

// The GUI root of GuiFixture over a 1920 x 1080 screen, with the game's own
// sprites, skeletons, texts and GUI templates beside the fixture's stand-in screens
// ("Screens/<type>"), the English table and the statistics.
class GameGuiFixture : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path assets = fs::path(GAME_SOURCE_DIR) / "assets";
        const fs::path data(dataDir());
        for (const char* folder : {"sprites", "skeletons", "texts", "resources", "streaming"}) {
            fs::create_directory_symlink(assets / folder, data / folder);
        }
        // The templates folder already exists with the fixture's own files in it, so the game's
        // folders are linked one by one beside them rather than as a whole.
        for (const char* folder : {"GUI", "Upgrades", "Progression", "World", "Effects"}) {
            fs::create_directory_symlink(assets / "templates" / folder, data / "templates" / folder);
        }

        engine::Screen::SetResolution(1920, 1080);
        engine::GameObject* camera = engine::GameObject::Find("GUICamera");
        camera->transform()->SetPosition({960, 540, -1000});
        // Half the height of 1080, so one world unit matches one pixel; the camera and the root
        // are centred at 960, 540.
        camera->GetComponent<engine::Camera>()->orthographicSize = 540;
        camera->GetComponent<engine::Camera2D>()->SetNativeResolution({1920, 1080});
        gui->transform()->SetPosition({960, 540, 0});

        screenstest::MakeEnglishLocalisation();

        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
    }

    void UseScreens(std::initializer_list<const char*> templates) {
        screens->screenTemplates.clear();
        for (const char* name : templates) screens->screenTemplates.emplace_back(name);
    }
    void UsePopups(std::initializer_list<const char*> templates) {
        popups->popupTemplates.clear();
        for (const char* name : templates) popups->popupTemplates.emplace_back(name);
    }

    StatisticsManager* statistics = nullptr;
};

}  // namespace screenstest
