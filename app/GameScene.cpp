/*
 * Creates the start-up object from its template, then brings up the services and lets the shell
 * begin once they report ready. Load hooks the ready event before it starts the services, and the
 * handler unhooks itself on its first call. Two static helpers stand apart from that path: one
 * marks a tutorial as finished, the other queues sprite sheets for decoding.
 */
#include "app/GameScene.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/PictureDecodeAhead.h"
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
    // Hooked up before Initialize, so an event raised inside that call still reaches the handler.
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
    // Once the flag is set this returns early, so calling it on every menu visit does no harm.
    if (!tutorials || !tutorials->IsRumblehornAbilityTutorialFinished() || tutorials->IsUpgradeTutorialFinished())
        return;
    tutorials->SetIsUpgradeTutorialFinished(true);
}

void GameScene::DecodeSheetsAhead() {
    namespace fs = std::filesystem;
    // Named as the sprite collections name their sheets.
    const std::string folder = engine::Application::dataPath() + "/sprites/";
    std::vector<std::string> sheets;
    std::error_code ec;
    // The error_code overloads do not throw: a missing folder gives an end iterator, and an empty
    // list is queued.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".png" && it->is_regular_file(ec))
            sheets.push_back(folder + it->path().filename().string());
    }
    // Directory order is unspecified; sorting keeps the queue the same from run to run.
    std::sort(sheets.begin(), sheets.end());
    engine::PictureDecodeAhead::Queue(sheets);
}
