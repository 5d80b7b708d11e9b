#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The engine's social API: the platform's leaderboards and achievements for
// the local user. The desktop stand-in answers on the main thread in the
// next frame (at once when no engine runs), records every request
// (DeviceLog, service "Social") and lets tests choose the login's answer.
class Social {
public:
    class LocalUser {
    public:
        // Asks the platform to log the user in; the callback gets the result.
        void Authenticate(std::function<void(bool)> callback);
        bool authenticated() const;
        // Empty while not authenticated.
        std::string userName() const;
        std::string id() const;
    };

    static LocalUser& localUser();
    // The callback gets false while the user is not authenticated.
    static void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback);
    static void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback);
    static void ShowLeaderboardUI();

    // The stand-in's answers: the next logins succeed or fail; the name and
    // id the platform reports once logged in.
    static void SetAuthenticationResult(bool success);
    static void SetUserName(std::string name);
    static void SetUserId(std::string id);

    struct ScoreReport {
        std::int64_t score;
        std::string leaderboardId;
    };
    static std::vector<ScoreReport> ReportedScores();
    static int authenticationRequests();
};

}  // namespace engine
