/*
 * Turns a game type into a level and forwards frames and queries to it. CreateLevel finds a
 * template name, instantiates it, makes its Level current, initialises it and then destroys the
 * one before. With no current level, the queries return zero values and the update does nothing.
 */
#include "flight/LevelsManager.h"

#include "flight/Level.h"
#include "framework/CustomDebug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"

ENGINE_REGISTER_COMPONENT(LevelsManager);

float LevelsManager::ScoreCoefficient() const { return currentLevel ? currentLevel->currentScoreMultiplier : 0.0f; }

engine::Vector3 LevelsManager::CurrentFlyingCharacterInScreenPosition() const {
    return currentLevel ? currentLevel->CurrentFlyingCharacterInScreenPosition() : engine::Vector3{};
}

std::string LevelsManager::LevelTemplateByType(GameType gameType) const {
    for (const LevelTemplate& entry : levelTemplates) {
        if (entry.gameType == gameType) return entry.templateName;
    }
    CustomDebug::LogWarning(std::string("No level template for game type ") + engine::EnumToString(gameType));
    if (levelTemplates.empty()) {
        CustomDebug::LogError("The level template list is empty");
        // The empty name tells CreateLevel to stop before instantiating.
        return {};
    }
    return levelTemplates.front().templateName;
}

void LevelsManager::CreateLevel(GameType currentGameType) {
    // Asking for the type already running keeps that level and its progress.
    if (currentLevel && currentLevel->gameType == currentGameType) return;
    const std::string name = LevelTemplateByType(currentGameType);
    if (name.empty()) return;
    engine::GameObject* made =
        engine::Instantiate(std::string_view(name), engine::Vector3{}, engine::Quaternion::identity());
    Level* level = made ? made->GetComponent<Level>() : nullptr;
    if (!level) return;
    Level* previous = currentLevel;
    // Set before InitLevel, so code that asks the manager for the current level during
    // initialisation gets the new one.
    currentLevel = level;
    level->transform()->SetParent(transform());
    // Reset after parenting, so the level sits at the manager's own origin with unit scale.
    level->transform()->SetLocalPosition({});
    level->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    level->InitLevel();
    // The old level goes last, so a failed lookup or instantiation above leaves it running.
    if (previous) engine::Object::Destroy(previous->gameObject());
}

void LevelsManager::UpdateLevelsManager(float deltaTime) {
    if (currentLevel) currentLevel->UpdateLevel(deltaTime);
}
