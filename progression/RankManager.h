/*
 * Keeps a list of scores parsed from a named text asset and lends it out read-only.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "online/GameCenterManager.h"

// The fake scores of the platform leaderboard, from a CSV text asset.
class RankManager : public SingletonBehaviour<RankManager> {
public:
    std::string fakePlayersTextAsset;

    template <class V>
    void Fields(V& v) {
        v("fakePlayersTextAsset", fakePlayersTextAsset);
    }

    void Awake() override;

    // Empty until Awake has run. The reference follows the member, so a later Awake changes what
    // its holder sees.
    const std::vector<GameCenterManager::GameCenterScore>& FakePlayers() const { return fakePlayers; }

    static std::vector<GameCenterManager::GameCenterScore> ParsePlayers(std::string_view text);

private:
    std::vector<GameCenterManager::GameCenterScore> fakePlayers;
};
