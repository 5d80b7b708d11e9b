#pragma once
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/device/Analytics.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "support/EngineTest.h"

namespace economytest {

// Statistics and one menu upgrade whose next price and level the test sets,
// so that the average upgrade price and level are whatever a case needs.
class EconomyTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/progression/data");
        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        engine::GameObject* go = engine::GameObject::Create("Upgrades");
        go->SetActive(false);
        upgrades = go->AddComponent<UpgradeManager>();
        upgrades->upgradeInfos.emplace_back("Upgrades/MaxVelocity");
        upgrades->menuUpgradesOrder = {UpgradeType::MaxVelocity};
        go->SetActive(true);
        upgrade = upgrades->GetUpgradeInfo(UpgradeType::MaxVelocity);
    }

    // The next level costs `price` whatever the level.
    void SetAveragePrice(float price) { upgrade->prices.assign(upgrade->prices.size(), price); }

    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : engine::Analytics::RecordedEvents()) names.push_back(e.name);
        return names;
    }

    // A level in that state, as the run code keeps it.
    void SetLevelState(LevelState state) {
        if (!level) {
            engine::GameObject* go = engine::GameObject::Create("Level");
            go->SetActive(false);
            level = go->AddComponent<Level>();
            engine::GameObject* levelsObject = engine::GameObject::Create("Levels");
            levelsObject->SetActive(false);
            levels = levelsObject->AddComponent<LevelsManager>();
            levels->currentLevel = level;
            levelsObject->SetActive(true);
        }
        level->currentLevelState = state;
    }

    StatisticsManager* statistics = nullptr;
    UpgradeManager* upgrades = nullptr;
    UpgradeInfo* upgrade = nullptr;
    Level* level = nullptr;
    LevelsManager* levels = nullptr;
};

}  // namespace economytest
