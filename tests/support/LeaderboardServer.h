#pragma once
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/LocalHttpServer.h"

namespace testsupport {

// A leaderboard server on LocalHttpServer: records scores, ranks players by
// score (highest first) and answers pages and positions. Every route wants
// the token in "authorization"; `Script` replaces the answers of a route.
class LeaderboardServer {
public:
    static constexpr const char* kToken = "test-token";
    static constexpr const char* ReportPath = "/v2/api/rating";
    static constexpr const char* PositionPath = "/v2/api/rating/position";
    static constexpr const char* PagePath = "/api/rating";

    LeaderboardServer();

    void Seed(const std::string& userId, const std::string& nickname, double score,
              const std::string& countryCode = "BY");
    // Every later answer of the route, until cleared (a client may send a
    // request again on a connection that closed under it).
    void Script(const std::string& path, LocalHttpServer::Response response);
    void ClearScript();

    // "key=value&..." unescaped into a map.
    static std::map<std::string, std::string> QueryOf(const std::string& query);

    LocalHttpServer http;

private:
    struct Player {
        std::string nickname;
        double score = 0;
        std::string countryCode = "BY";
    };
    using Handler = LocalHttpServer::Response (LeaderboardServer::*)(const LocalHttpServer::Request&);

    LocalHttpServer::Response Guard(const LocalHttpServer::Request& r, Handler handler);
    std::vector<std::pair<std::string, Player>> Ranking() const;
    int PlaceOf(const std::string& userId) const;
    nlohmann::json Record(const std::string& userId) const;
    LocalHttpServer::Response Report(const LocalHttpServer::Request& r);
    LocalHttpServer::Response Position(const LocalHttpServer::Request& r);
    LocalHttpServer::Response Page(const LocalHttpServer::Request& r);

    std::mutex mutex;
    std::map<std::string, Player> players;
    std::map<std::string, LocalHttpServer::Response> script;
};

}  // namespace testsupport
