#include "flight/LevelsManager.h"

#include "flight/Level.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(LevelsManager);

float LevelsManager::ScoreCoefficient() const { return currentLevel ? currentLevel->currentScoreMultiplier : 0.0f; }
