#pragma once
#include <cstdint>
#include <string>

#include "framework/SingletonBehaviour.h"

// The platform leaderboard. Only its score record so far.
class GameCenterManager : public SingletonBehaviour<GameCenterManager> {
public:
    struct GameCenterScore {
        std::string owner;
        std::int64_t value = 0;
        std::string formattedValue;
        std::int64_t rank = 0;
        bool me = false;
    };
};
