#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>

#include "guikit/LocalisationManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progression/StatisticsManager.h"
#include "tests/screens/GuiFixture.h"

namespace screenstest {

// The GUI root of GuiFixture over a 1920 x 1080 screen, with the game's own
// sprites, texts and GUI templates beside the fixture's stand-in screens
// ("Screens/<type>"), the English table and the statistics.
class GameGuiFixture : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path assets = fs::path(GAME_SOURCE_DIR) / "assets";
        const fs::path data(dataDir());
        for (const char* folder : {"sprites", "texts", "resources"})
            fs::create_directory_symlink(assets / folder, data / folder);
        for (const char* folder : {"GUI", "Upgrades", "Progression"}) {
            fs::create_directory_symlink(assets / "templates" / folder, data / "templates" / folder);
        }

        engine::Screen::SetResolution(1920, 1080);
        engine::GameObject* camera = engine::GameObject::Find("GUICamera");
        camera->transform()->SetPosition({960, 540, -1000});
        camera->GetComponent<engine::Camera>()->orthographicSize = 540;
        camera->GetComponent<engine::Camera2D>()->SetNativeResolution({1920, 1080});
        gui->transform()->SetPosition({960, 540, 0});

        engine::GameObject* go = engine::GameObject::Create("Localisation");
        go->SetActive(false);
        auto* localisation = go->AddComponent<LocalisationManager>();
        localisation->keysFile = "localization_english";
        localisation->defaultLanguageAsset = {
            {engine::SystemLanguage::English}, "fonts_english", "localization_english", "English"};
        go->SetActive(true);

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
