#include "app/GameScene.h"

#include <cstdio>

#include "flight/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Template.h"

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
