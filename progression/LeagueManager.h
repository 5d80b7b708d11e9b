#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "online/LeaderboardInfo.h"
#include "progression/League.h"

// The league ladder: the current and next league of a distance, first
// reaches (stored flags and an analytics event), the fake players of the
// ladder and the distance goal of a run.
class LeagueManager : public SingletonBehaviour<LeagueManager> {
public:
    // Designer fields.
    std::string fakePlayersTextAsset;  // a CSV text asset
    std::vector<League> leagues;
    int beforePlayers = 0;
    int afterPlayers = 0;
    int bestDistanceOffset = 0;

    template <class V>
    void Fields(V& v) {
        v("fakePlayersTextAsset", fakePlayersTextAsset);
        v("leagues", leagues);
        v("beforePlayers", beforePlayers);
        v("afterPlayers", afterPlayers);
        v("bestDistanceOffset", bestDistanceOffset);
    }

    void Awake() override;
    void OnDestroy() override;

    const std::vector<League>& Leagues() const { return leagues; }
    const League* CurrentLeague() const { return currentLeague; }
    // Before any check, the "bronze_1_key" league.
    const League* NextLeague();
    const std::vector<const League*>& UpgradableLeagues() const { return upgradableLeagues; }
    const std::vector<LeaderboardInfo>& FakePlayers() const { return fakePlayers; }
    int BeforePlayers() const { return beforePlayers; }
    int AfterPlayers() const { return afterPlayers; }
    // True while the highest league is not reached.
    bool IsFakeLeague() const;
    // The run's distance goal.
    float MaxDistance();
    float BestUserDistance() const;
    void SetBestUserDistance(float value) { bestUserDistance = value; }

    // Flags every league the distance reaches for the first time (with its
    // "league_progress" event) and settles the current and the next league.
    void CheckDistance(float distance);
    const League* GetLeague(std::string_view leagueKey) const;

    // Turns the CSV text into players; bad lines are logged and skipped.
    static std::vector<LeaderboardInfo> ParsePlayers(std::string_view text);

private:
    void GameManager_OnGamePreLoad();

    std::vector<LeaderboardInfo> fakePlayers;
    const League* currentLeague = nullptr;
    const League* nextLeague = nullptr;
    const League* lastLeague = nullptr;
    std::vector<const League*> upgradableLeagues;
    float bestUserDistance = 0.0f;
};
