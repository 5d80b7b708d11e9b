#pragma once
#include "framework/SingletonBehaviour.h"

class Level;

// Holds the running level.
class LevelsManager : public SingletonBehaviour<LevelsManager> {
public:
    Level* currentLevel = nullptr;

    Level* CurrentLevel() const { return currentLevel; }
    // The current level's score multiplier, 0 without a level.
    float ScoreCoefficient() const;
};
