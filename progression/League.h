#pragma once
#include <string>

#include "progression/BitType.h"

// One league of the ladder, designer-set.
struct League {
    std::string leagueKey;  // identity and stored reach flag (one of LeagueKeys)
    int leagueIndex = 0;    // 0 for the first league
    std::string leagueName;
    float distanceForReach = 0.0f;
    std::string cupSpriteName;
    // Paid by the result screens on the first reach.
    float leagueCoinsReward = 0.0f;
    float leagueGemsReward = 0.0f;
    BitType bitType = BitType::None;
    bool isUpgradableLeague = false;

    template <class V>
    void Fields(V& v) {
        v("leagueKey", leagueKey);
        v("leagueIndex", leagueIndex);
        v("leagueName", leagueName);
        v("distanceForReach", distanceForReach);
        v("cupSpriteName", cupSpriteName);
        v("leagueCoinsReward", leagueCoinsReward);
        v("leagueGemsReward", leagueGemsReward);
        v("bitType", bitType);
        v("isUpgradableLeague", isUpgradableLeague);
    }
};
