#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

// The platform leaderboard login: logs the player in through the engine's
// social API a few seconds after start and gives the game the platform user
// name, which the leaderboard server client sends as the nickname.
class GameCenterManager : public SingletonBehaviour<GameCenterManager> {
public:
    struct GameCenterScore {
        std::string owner;
        std::int64_t value = 0;
        std::string formattedValue;
        std::int64_t rank = 0;
        bool me = false;
    };

    static constexpr const char* HIGH_SCORE_DISTANCE_POSTFIX_ID = "distance";
    static constexpr const char* HIGH_SCORE_WINS_POSTFIX_ID = "wins";
    static constexpr const char* NOT_AUTHENTICATED_ERROR_TEXT = "Player is not authenticated.";
    static constexpr const char* REPORT_FAILED_ERROR_TEXT = "The score was not reported.";
    // Scaled seconds after the first activation before the one login attempt.
    static constexpr double LoginDelaySeconds = 5.0;

    using ScoresCallback = std::function<void(const std::vector<GameCenterScore>* scores, const char* error)>;

    // Raised after every login attempt with its result.
    static engine::Event<bool>& OnAuthentication();

    bool isAuthenticated = false;

    // Null while not logged in.
    std::optional<std::string> UserName() const;
    static std::string LeaderboardDistanceID();
    static std::string LeaderboardWinsID();
    static std::string AchievementPrefixID();

    void LoginUser();
    void OpenLeaderboard();
    void ReportWinsLeaderboardScore(int score);
    void ReportAchievementProgress(const std::string& postfix);
    void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> completion);
    // Answers null once the score is reported, an error text otherwise.
    void ReportScore(const std::string& leaderboardId, int scoreValue, std::function<void(const char*)> completion);
    void LoadTopScores(const std::string& leaderboardId, int fetchSize, const ScoresCallback& completion);
    void LoadCloseScores(const std::string& leaderboardId, int fetchHalfSize, const ScoresCallback& completion);

    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine LoginAfterDelay();

    bool loginRoutineStarted_ = false;
    // Login answers that arrive after this manager is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
