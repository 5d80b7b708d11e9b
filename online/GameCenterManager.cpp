/*
 * Signs the player in to the platform's game service and passes scores and achievements on to it.
 * The first enable starts a delayed login, whose result sets isAuthenticated and goes out through
 * the static OnAuthentication event. That flag gates the reporting calls: without it nothing is
 * sent, and a caller that gave a completion hears of it at once.
 */
#include "online/GameCenterManager.h"

#include "guikit/BundlePrefix.h"
#include "platform/core/StaticState.h"
#include "platform/device/Social.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GameCenterManager);

namespace {

// Kept outside the component, so listeners can subscribe before a manager exists. The static reset
// replaces the struct and so drops them.
struct Statics {
    engine::Event<bool> onAuthentication;
};

Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"GameCenterManager", [] { s = Statics{}; }};
    return s;
}

}  // namespace

engine::Event<bool>& GameCenterManager::OnAuthentication() { return statics().onAuthentication; }

std::optional<std::string> GameCenterManager::UserName() const {
    if (!isAuthenticated) return std::nullopt;
    return engine::Social::localUser().userName();
}

std::string GameCenterManager::LeaderboardDistanceID() {
    return BundlePrefix::PrefixLeaderboardID() + HIGH_SCORE_DISTANCE_POSTFIX_ID;
}

std::string GameCenterManager::LeaderboardWinsID() {
    return BundlePrefix::PrefixLeaderboardID() + HIGH_SCORE_WINS_POSTFIX_ID;
}

std::string GameCenterManager::AchievementPrefixID() { return BundlePrefix::PrefixAchievementID(); }

void GameCenterManager::LoginUser() {
    // The answer may come after this component is destroyed. OnDestroy resets alive_, so the weak
    // copy has expired by then and the callback leaves before touching any member.
    std::weak_ptr<bool> alive = alive_;
    engine::Social::localUser().Authenticate([this, alive](bool result) {
        if (alive.expired()) return;
        // Set before the event goes out, so a listener that calls back into the manager sees the
        // new state.
        isAuthenticated = result;
        OnAuthentication().Invoke(result);
    });
}

void GameCenterManager::OpenLeaderboard() {
    if (isAuthenticated) {
        engine::Social::ShowLeaderboardUI();
    } else {
        // Only starts the login; showing the leaderboard takes another call once the player is
        // signed in.
        LoginUser();
    }
}

void GameCenterManager::ReportWinsLeaderboardScore(int score) {
    if (isAuthenticated) engine::Social::ReportScore(score, LeaderboardWinsID(), [](bool) {});
}

void GameCenterManager::ReportAchievementProgress(const std::string& postfix) {
    // Sends 100.0 each time, so an achievement is reported as complete, never in part.
    if (isAuthenticated) engine::Social::ReportProgress(AchievementPrefixID() + postfix, 100.0, [](bool) {});
}

void GameCenterManager::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> completion) {
    if (isAuthenticated) {
        // The completion is captured by copy, since the platform may answer after this call has
        // returned.
        engine::Social::ReportScore(score, leaderboardId, [completion](bool done) {
            if (completion) completion(done);
        });
    } else if (completion) {
        completion(false);
    }
}

void GameCenterManager::ReportScore(const std::string& leaderboardId, int scoreValue,
                                    std::function<void(const char*)> completion) {
    if (!isAuthenticated) {
        if (completion) completion(NOT_AUTHENTICATED_ERROR_TEXT);
        return;
    }
    // Success is answered only once the platform took the score.
    engine::Social::ReportScore(scoreValue, leaderboardId, [completion](bool done) {
        if (completion) completion(done ? nullptr : REPORT_FAILED_ERROR_TEXT);
    });
}

void GameCenterManager::LoadTopScores(const std::string&, int, const ScoresCallback& completion) {
    if (!completion) return;
    if (isAuthenticated) {
        // The list lives only during the callback, so a receiver must not keep the pointer.
        // Success is a list with a null error; failure is a null list with a text.
        const std::vector<GameCenterScore> none;
        completion(&none, nullptr);
    } else {
        completion(nullptr, NOT_AUTHENTICATED_ERROR_TEXT);
    }
}

void GameCenterManager::LoadCloseScores(const std::string& leaderboardId, int fetchHalfSize,
                                        const ScoresCallback& completion) {
    // The platform gives no scores here either way; a caller always hears back.
    LoadTopScores(leaderboardId, fetchHalfSize, completion);
}

void GameCenterManager::OnEnable() {
    // Enabling the component again must not start a second login routine.
    if (loginRoutineStarted_) return;
    loginRoutineStarted_ = true;
    StartCoroutine(LoginAfterDelay());
}

void GameCenterManager::OnDestroy() {
    alive_.reset();
    SingletonBehaviour::OnDestroy();
}

engine::Routine GameCenterManager::LoginAfterDelay() {
    co_await engine::WaitForSeconds(LoginDelaySeconds);
    // OpenLeaderboard may already have signed the player in during the wait.
    if (!isAuthenticated) LoginUser();
}
