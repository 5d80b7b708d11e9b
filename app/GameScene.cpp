#include "app/GameScene.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/resources/Template.h"

engine::GameObject* LoadGameScene() {
    engine::GameObject* game = engine::Instantiate(std::string_view("Game"));
    if (!game) {
        std::fprintf(stderr, "game: the start-up template 'Game' could not be made\n");
        return nullptr;
    }
    game->SetName("Game");
    return game;
}
