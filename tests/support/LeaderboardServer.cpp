/*
 * Answers three leaderboard routes from an in-memory map of players. Each request passes through
 * Guard, which takes the lock, looks for a scripted answer, checks the token and only then calls
 * the handler. The ranking is worked out afresh from the map whenever a place is needed, so there
 * is no stored order to keep in step with the scores.
 */
#include "support/LeaderboardServer.h"

#include <algorithm>

#include "platform/net/Uri.h"

namespace testsupport {

LeaderboardServer::LeaderboardServer() {
    http.Route(ReportPath, [this](const LocalHttpServer::Request& r) { return Guard(r, &LeaderboardServer::Report); });
    http.Route(PositionPath,
               [this](const LocalHttpServer::Request& r) { return Guard(r, &LeaderboardServer::Position); });
    http.Route(PagePath, [this](const LocalHttpServer::Request& r) { return Guard(r, &LeaderboardServer::Page); });
}

void LeaderboardServer::Seed(const std::string& userId, const std::string& nickname, double score,
                             const std::string& countryCode) {
    std::lock_guard lock(mutex);
    // Replaces the player's whole entry, so unlike a report it can also lower a score.
    players[userId] = {nickname, score, countryCode};
}

void LeaderboardServer::Script(const std::string& path, LocalHttpServer::Response response) {
    std::lock_guard lock(mutex);
    script[path] = std::move(response);
}

void LeaderboardServer::ClearScript() {
    std::lock_guard lock(mutex);
    script.clear();
}

// A later duplicate key wins, and a key without "=" maps to an empty string. A trailing "&" adds
// an entry with an empty key: for "a=1&" the loop runs once more at the end of the text.
std::map<std::string, std::string> LeaderboardServer::QueryOf(const std::string& query) {
    std::map<std::string, std::string> out;
    std::size_t at = 0;
    while (at <= query.size() && !query.empty()) {
        std::size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        out[engine::Uri::UnescapeDataString(pair.substr(0, eq))] =
            eq == std::string::npos ? "" : engine::Uri::UnescapeDataString(pair.substr(eq + 1));
        at = end + 1;
    }
    return out;
}

LocalHttpServer::Response LeaderboardServer::Guard(const LocalHttpServer::Request& r, Handler handler) {
    // The lock is held while the handler runs. The mutex is not recursive, so handlers and their
    // helpers must not lock it again.
    std::lock_guard lock(mutex);
    // Scripted answers come before the token check, so they are returned even to a request without
    // a valid token.
    if (auto it = script.find(r.path); it != script.end()) return it->second;
    if (r.Header("authorization") != kToken) return {401, R"({"error":"unauthorized"})"};
    return (this->*handler)(r);
}

std::vector<std::pair<std::string, LeaderboardServer::Player>> LeaderboardServer::Ranking() const {
    std::vector<std::pair<std::string, Player>> ranked(players.begin(), players.end());
    // The map yields players by user id and the sort is stable, so equal scores are ranked by id.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second.score > b.second.score; });
    return ranked;
}

// Places count from zero: the leader is 0, and -1 means that the id is unknown.
int LeaderboardServer::PlaceOf(const std::string& userId) const {
    const auto ranked = Ranking();
    for (std::size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i].first == userId) return static_cast<int>(i);
    return -1;
}

nlohmann::json LeaderboardServer::Record(const std::string& userId) const {
    const Player& p = players.at(userId);
    return {{"userId", userId},
            {"nickname", p.nickname},
            {"value", {{"Score", p.score}, {"CountryCode", p.countryCode}}},
            {"countryCode", p.countryCode},
            {"playerPlace", PlaceOf(userId)}};
}

LocalHttpServer::Response LeaderboardServer::Report(const LocalHttpServer::Request& r) {
    const nlohmann::json body = nlohmann::json::parse(r.body);
    std::string userId = body.value("userId", "");
    // With two players stored, a report without an id creates "u-3", who is named "guest-u-3" if
    // no nickname came either.
    if (userId.empty()) userId = "u-" + std::to_string(players.size() + 1);
    Player& p = players[userId];
    p.nickname = body.value("nickname", p.nickname.empty() ? "guest-" + userId : p.nickname);
    // Keeps the best score: reporting 50 after 80 leaves 80.
    p.score = std::max(p.score, body["value"]["Score"].get<double>());
    return {200, Record(userId).dump()};
}

LocalHttpServer::Response LeaderboardServer::Position(const LocalHttpServer::Request& r) {
    const int place = PlaceOf(QueryOf(r.query)["userId"]);
    if (place < 0) return {404, "{}"};
    return {200, nlohmann::json{{"position", place}, {"date", "2026-01-15"}}.dump()};
}

LocalHttpServer::Response LeaderboardServer::Page(const LocalHttpServer::Request& r) {
    auto query = QueryOf(r.query);
    // Both values are required, as stoi throws on the empty string that a missing key gives.
    const int limit = std::stoi(query["limit"]);
    const int from = std::stoi(query["from"]);
    const auto ranked = Ranking();
    nlohmann::json page = nlohmann::json::array();
    // The page is cut at the end of the ranking: with 3 players, from 2 and limit 2 return one
    // record, and from 3 returns an empty array.
    for (int i = from; i < from + limit && i < static_cast<int>(ranked.size()); ++i)
        page.push_back(Record(ranked[static_cast<std::size_t>(i)].first));
    return {200, page.dump()};
}

}  // namespace testsupport
