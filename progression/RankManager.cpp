/*
 * Loads the configured CSV asset on Awake and turns its rows into leaderboard scores, dropping and
 * logging the rows that don't parse.
 */
#include "progression/RankManager.h"

#include <cstdint>
#include <optional>

#include "framework/CustomDebug.h"
#include "framework/utilities/CSVReader.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"

ENGINE_REGISTER_COMPONENT(RankManager);

namespace {

// Needs at least four columns: text, whole number, text, whole number. Extra columns are ignored.
// A row "a,10,b,2" gives {"a", 10, "b", 2, false}; an empty text column or an unreadable number
// gives nullopt.
std::optional<GameCenterManager::GameCenterScore> CreatePlayer(const std::vector<std::string>& fields) {
    if (fields.size() < 4 || fields[0].empty() || fields[2].empty()) return std::nullopt;
    const auto value = engine::Parse::Int64(fields[1]);
    const auto rank = engine::Parse::Int64(fields[3]);
    if (!value || !rank) return std::nullopt;
    return GameCenterManager::GameCenterScore{fields[0], *value, fields[2], *rank, false};
}

}  // namespace

std::vector<GameCenterManager::GameCenterScore> RankManager::ParsePlayers(std::string_view text) {
    std::vector<GameCenterManager::GameCenterScore> players;
    // Returning early leaves the list empty without logging a row error.
    if (text.empty()) return players;  // no asset
    for (const std::string& line : CSVReader::SplitCsvGridByRows(text)) {
        // Good rows keep their file order, and one bad row doesn't stop the rest.
        if (auto player = CreatePlayer(CSVReader::SplitCsvLine(line))) {
            players.push_back(std::move(*player));
        } else {
            CustomDebug::LogError("CreatePlayer ERROR!!!");
        }
    }
    return players;
}

void RankManager::Awake() {
    SingletonBehaviour<RankManager>::Awake();
    // An empty name skips the load. Both that and a failed load end as an empty view, so
    // fakePlayers becomes empty.
    const engine::TextAsset* asset =
        fakePlayersTextAsset.empty() ? nullptr : engine::Resources::Load<engine::TextAsset>(fakePlayersTextAsset);
    fakePlayers = ParsePlayers(asset ? asset->text() : std::string_view());
}
