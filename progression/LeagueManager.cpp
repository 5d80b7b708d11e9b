/*
 * Places the player on the league ladder. Awake prepares the top league, the upgradable leagues
 * and the fake players; each game pre-load then runs CheckDistance with the stored best distance.
 * The league pointers kept here point into the leagues vector, so it must not be resized or
 * reordered after Awake.
 */
#include "progression/LeagueManager.h"

#include <cstdint>
#include <optional>

#include "flight/GameManager.h"
#include "framework/CustomDebug.h"
#include "framework/utilities/CSVReader.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "progression/AnalyticsKeys.h"
#include "progression/LeagueKeys.h"
#include "progression/StatisticsManager.h"

ENGINE_REGISTER_COMPONENT(LeagueManager);

namespace {

constexpr const char* kBadLine = "CreatePlayer ERROR!!!";

// Reads nickname, score and country code from the first three columns; a fourth must exist and be
// filled but is not used. "Ann,1200,US,x" gives a Score of 1200, while "Ann,1200,US" has too few
// fields and gives nullopt.
std::optional<LeaderboardInfo> CreatePlayer(const std::vector<std::string>& fields) {
    if (fields.size() < 4 || fields[0].empty() || fields[2].empty() || fields[3].empty()) return std::nullopt;
    const auto score = engine::Parse::Int32(fields[1]);
    if (!score || !engine::Parse::Int64(fields[1])) return std::nullopt;
    LeaderboardInfo player;
    player.nickname = fields[0];
    player.countryCode = fields[2];
    player.value.Score = static_cast<float>(*score);
    player.value.CountryCode = fields[2];
    return player;
}

// An empty name and an asset that fails to load both give empty text, which ParsePlayers turns
// into an empty list without logging.
std::string TextOfAsset(const std::string& name) {
    if (name.empty()) return {};
    const engine::TextAsset* asset = engine::Resources::Load<engine::TextAsset>(name);
    return asset ? asset->text() : std::string();
}

}  // namespace

std::vector<LeaderboardInfo> LeagueManager::ParsePlayers(std::string_view text) {
    std::vector<LeaderboardInfo> players;
    if (text.empty()) return players;  // no asset
    for (const std::string& line : CSVReader::SplitCsvGridByRows(text)) {
        if (auto player = CreatePlayer(CSVReader::SplitCsvLine(line))) {
            players.push_back(std::move(*player));
        } else {
            CustomDebug::LogError(kBadLine);
        }
    }
    return players;
}

void LeagueManager::Awake() {
    SingletonBehaviour<LeagueManager>::Awake();
    for (const League& league : leagues) {
        // The strict comparison keeps the first of several leagues that share the greatest
        // distance.
        if (!lastLeague || league.distanceForReach > lastLeague->distanceForReach) lastLeague = &league;
        if (league.isUpgradableLeague) upgradableLeagues.push_back(&league);
    }
    fakePlayers = ParsePlayers(TextOfAsset(fakePlayersTextAsset));
    GameManager::OnGamePreLoad() += {this, &LeagueManager::GameManager_OnGamePreLoad};
}

void LeagueManager::OnDestroy() {
    GameManager::OnGamePreLoad() -= {this, &LeagueManager::GameManager_OnGamePreLoad};
    SingletonBehaviour<LeagueManager>::OnDestroy();
}

void LeagueManager::GameManager_OnGamePreLoad() {
    if (StatisticsManager* statistics = StatisticsManager::Instance()) CheckDistance(statistics->MaxDistance());
}

// With leagues at 0, 100 and 500, a distance of 120 makes the one at 100 current. A distance equal
// to the threshold counts as reached.
void LeagueManager::CheckDistance(float distance) {
    StatisticsManager* statistics = StatisticsManager::Instance();
    currentLeague = nullptr;
    for (const League& league : leagues) {
        if (distance < league.distanceForReach) continue;
        if (!currentLeague || currentLeague->distanceForReach < league.distanceForReach) currentLeague = &league;
        // Tests the best league found so far, not the loop's league, so listing the leagues by
        // rising distance is what gives each reached one its own flag and event. The stored flag
        // keeps the event from being sent again.
        if (statistics && !statistics->GetIsLeagueReach(currentLeague->leagueKey)) {
            statistics->SetIsLeagueReach(currentLeague->leagueKey, true);
            const StatisticsManager::EventParameters parameters = {
                {AnalyticsKeys::Params::MATCHES_COUNT, static_cast<std::int64_t>(statistics->MatchesCount())},
                {AnalyticsKeys::Params::MINUTES_IN_GAME, static_cast<double>(statistics->MinutesInGame())},
                {AnalyticsKeys::Params::LEAGUE_NUMBER, static_cast<std::int64_t>(currentLeague->leagueIndex + 1)}};
            statistics->SendGameEvent(AnalyticsKeys::LEAGUE_PROGRESS, &parameters, false);
        }
    }
    // The next league is found by index, not by position or distance. With no current league the
    // search is for index 0; past the highest index nothing matches and nextLeague stays null.
    const int wanted = currentLeague ? currentLeague->leagueIndex + 1 : 0;
    nextLeague = nullptr;
    for (const League& league : leagues) {
        if (league.leagueIndex == wanted) {
            nextLeague = &league;
            break;
        }
    }
}

const League* LeagueManager::NextLeague() {
    if (!nextLeague) nextLeague = GetLeague(LeagueKeys::BRONZE_1_LEAGYE_KEYS);
    return nextLeague;
}

// Without a StatisticsManager the top league counts as unreached; with no leagues at all the
// answer is false.
bool LeagueManager::IsFakeLeague() const {
    if (!lastLeague) return false;
    StatisticsManager* statistics = StatisticsManager::Instance();
    return !(statistics && statistics->GetIsLeagueReach(lastLeague->leagueKey));
}

float LeagueManager::BestUserDistance() const {
    StatisticsManager* statistics = StatisticsManager::Instance();
    const float stored = statistics ? statistics->MaxDistance() : 0.0f;
    // With 500 stored and an offset of 50, a best of 300 gives 550, while a best of 500 or more is
    // returned as it is, without the offset.
    if (bestUserDistance < stored) return stored + static_cast<float>(bestDistanceOffset);
    return bestUserDistance;
}

// Until the top league is reached the goal is the next league's threshold; after that it is the
// user's best distance.
float LeagueManager::MaxDistance() {
    if (IsFakeLeague()) {
        const League* next = NextLeague();
        return next ? next->distanceForReach : 0.0f;
    }
    return BestUserDistance();
}

const League* LeagueManager::GetLeague(std::string_view leagueKey) const {
    for (const League& league : leagues) {
        if (league.leagueKey == leagueKey) return &league;
    }
    return nullptr;
}
