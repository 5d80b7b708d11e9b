#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "SourcePaths.h"
#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "guikit/LocalisationManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/AssetReference.h"
#include "progression/BitManager.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeManager.h"
#include "tests/screens/GuiFixture.h"
#include "world/ParticleSystemManager.h"

namespace screenstest {

// The game's own result screen and popup templates on a 1920 x 1080 GUI,
// beside the fixture's plain menu and run screens; a finished level with a
// stand-in penguin and bear, the statistics, the bat manager that answers
// the results' tap, and the proposals with a flying-money multiplier of 1.
// One menu upgrade of price 400 sets the offline earnings' ceiling; the
// effects of the popups come from the game's effect templates.
class ResultsFixture : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path assets = fs::path(GAME_SOURCE_DIR) / "assets";
        const fs::path data = dataDir();
        for (const char* folder : {"texts", "sprites", "resources", "textures", "skeletons", "streaming"})
            fs::create_directory_symlink(assets / folder, data / folder);
        for (const char* folder : {"GUI", "Effects"})
            fs::create_directory_symlink(assets / "templates" / folder, data / "templates" / folder);
        fs::create_directories(data / "templates" / "Upgrades");
        std::ofstream(data / "templates" / "Upgrades" / "Offline.json")
            << R"({"name": "Offline", "components": [{"type": "UpgradeMaxVelocity", "fields": {"type": "MaxVelocity",)"
               R"( "isUseCurveForPrice": false, "prices": [400, 400], "isUseCurveForValues": false, "values": [1, 2]}}]})";

        engine::Screen::SetResolution(1920, 1080);
        engine::GameObject* cameraObject = engine::GameObject::Find("GUICamera");
        cameraObject->transform()->SetPosition({960, 540, -1000});
        cameraObject->GetComponent<engine::Camera>()->orthographicSize = 540;
        cameraObject->GetComponent<engine::Camera2D>()->SetNativeResolution({1920, 1080});
        gui->transform()->SetPosition({960, 540, 0});

        screens->screenTemplates = {engine::TemplateRef("Screens/Menu"), engine::TemplateRef("Screens/Game"),
                                    engine::TemplateRef("GUI/Screens/LeaderBoardScreen")};
        popups->popupTemplates.clear();
        for (const char* name : {"NoVideoPopup", "ResultHistoryPopup", "EndGamePopup", "BitPopup", "GameChestPopup",
                                 "MoneyFlyingPopup", "MoneyOfflinePopup"})
            popups->popupTemplates.emplace_back(std::string("GUI/Popups/") + name);

        screenstest::MakeEnglishLocalisation();

        // The popups' effects, by their links.
        effects = engine::GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
        for (const char* guid : {"eddc769f64515ae505dde1dd8841f2ec", "04e0152e3af49fc57117aa691b7ede7e",
                                 "37ebde863c599b919746b6ddba9c0814"})
            effects->systemHandlersAssetsLink.emplace_back(engine::AssetReference{guid});
        GameManager::OnGamePreLoad().Invoke();

        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        engine::GameObject* upgradesObject = engine::GameObject::Create("Upgrades");
        upgradesObject->SetActive(false);
        auto* upgrades = upgradesObject->AddComponent<UpgradeManager>();
        upgrades->upgradeInfos = {engine::TemplateRef("Upgrades/Offline")};
        upgrades->menuUpgradesOrder = {UpgradeType::MaxVelocity};
        upgradesObject->SetActive(true);
        // The GUI's start-up already asked for the proposals.
        proposals = ProposalManager::InstanceIfExist();
        if (!proposals) proposals = engine::GameObject::Create("Proposals")->AddComponent<ProposalManager>();
        proposals->minFlyingMoneyMultiplier = 1.0f;
        proposals->maxFlyingMoneyMultiplier = 1.0f;
        bits = engine::GameObject::Create("Bits")->AddComponent<BitManager>();

        shell = engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        levels->currentLevel = level;
        level->currentFlyingCharacter = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        level->currentBeatingCharacter = engine::GameObject::Create("Bear")->AddComponent<BeatingCharacter>();
        // The shell locks the GUI from its start until the game has loaded.
        engine->RunFrames(1);
        GUIManager::InputEnable(shell);
        log->Clear();
    }

    // The run has ended at this distance and the level waits in Finish.
    void FinishRun(float distance) {
        level->currentLevelState = LevelState::Finish;
        level->distance = distance;
    }

    GUIPopup* TopPopup() const {
        return popups->ActivePopups().empty() ? nullptr : popups->ActivePopups().back().get();
    }

    ParticleSystemManager* effects = nullptr;
    StatisticsManager* statistics = nullptr;
    ProposalManager* proposals = nullptr;
    BitManager* bits = nullptr;
    GameManager* shell = nullptr;
    Level* level = nullptr;
};

}  // namespace screenstest
