#pragma once
#include "framework/SingletonBehaviour.h"

// The roulette. Only the weight rebuild the upgrades ask for so far.
class RouletteManager : public SingletonBehaviour<RouletteManager> {
public:
    // Rebuilds the cumulative common reward weights.
    void RecalculateWeights();
};
