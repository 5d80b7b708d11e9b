#include "app/GameScene.h"

#include <cstdio>

#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Template.h"
#include "progression/TutorialManager.h"

bool GameScene::Load() {
    root = engine::Instantiate(std::string_view("Game"));
    if (!root || !root->GetComponent<GameManager>()) {
        std::fprintf(stderr, "game: the start-up template 'Game' has no shell\n");
        return false;
    }
    root->SetName("Game");
    services = std::make_unique<ServiceInitialization>();
    services->OnServicesInitialized += engine::Action<>(this, &GameScene::ServiceInitialization_OnServicesInitialized);
    services->Initialize();
    return true;
}

void GameScene::ServiceInitialization_OnServicesInitialized() {
    services->OnServicesInitialized -= engine::Action<>(this, &GameScene::ServiceInitialization_OnServicesInitialized);
    if (GameManager* shell = GameManager::InstanceIfExist()) shell->StartApplication();
}

void GameScene::PassUnfinishableTutorials() {
    // The flight tutorials are finished by play; the upgrade tutorial's tap
    // on the store is not made headless, so it is passed once they are.
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    if (!tutorials || !tutorials->IsRumblehornAbilityTutorialFinished() || tutorials->IsUpgradeTutorialFinished())
        return;
    tutorials->SetIsUpgradeTutorialFinished(true);
}
