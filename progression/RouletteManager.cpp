#include "progression/RouletteManager.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(RouletteManager);

// The reward lists come with the roulette.
void RouletteManager::RecalculateWeights() {}
