#pragma once
#include <string>
#include <vector>

#include "flight/GameType.h"
#include "framework/SingletonBehaviour.h"
#include "platform/math/Vector3.h"

class Level;

// Makes the level by game type and forwards the frame to it.
class LevelsManager : public SingletonBehaviour<LevelsManager> {
public:
    // A level template and the game type it serves.
    struct LevelTemplate {
        GameType gameType = GameType::None;
        std::string templateName;

        template <class V>
        void Fields(V& v) {
            v("gameType", gameType);
            v("templateName", templateName);
        }
    };

    std::vector<LevelTemplate> levelTemplates;
    Level* currentLevel = nullptr;

    template <class V>
    void Fields(V& v) {
        v("levelTemplates", levelTemplates);
    }

    Level* CurrentLevel() const { return currentLevel; }
    // The current level's score multiplier, 0 without a level.
    float ScoreCoefficient() const;
    // The current level's value, the zero vector without a level.
    engine::Vector3 CurrentFlyingCharacterInScreenPosition() const;

    void CreateLevel(GameType currentGameType);
    void UpdateLevelsManager(float deltaTime);

private:
    // The first template of that type; else the first template with a warning; null when there are none.
    std::string LevelTemplateByType(GameType gameType) const;
};
