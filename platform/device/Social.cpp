/*
 * Answers social requests from a static State through a queue that a frame hook drains. A request
 * settles its result when it is called, logs it and passes a closure to Answer, which queues it
 * or, with no engine running, runs it at once. Login sets the authenticated flag inside that
 * closure, so a score reported before the login's answer has run is refused.
 */
#include "platform/device/Social.h"

#include <deque>

#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/device/DeviceLog.h"
#include "platform/device/FrameHookBinding.h"

namespace engine {
namespace {

void RunAnswers();

struct State {
    bool answer = true;
    bool authenticated = false;
    std::string userName = "Player";
    std::string userId = "local-player";
    int authRequests = 0;
    std::vector<Social::ScoreReport> scores;
    std::deque<std::function<void()>> answers;
    FrameHookBinding hook{FramePhase::MainThreadQueue, [] { RunAnswers(); }};
};

State& state() {
    static State s;
    return s;
}

// Fields are reset one by one because the hook binding cannot be copied or assigned; it stays as
// it is. Answers still queued are dropped, and their callbacks do not run.
StaticReset reset_{"engine::Social", [] {
                       State& s = state();
                       s.answer = true;
                       s.authenticated = false;
                       s.userName = "Player";
                       s.userId = "local-player";
                       s.authRequests = 0;
                       s.scores.clear();
                       s.answers.clear();
                   }};

void RunAnswers() {
    State& s = state();
    // Only what was queued before this frame; answers queued now wait a frame.
    for (std::size_t n = s.answers.size(); n > 0 && !s.answers.empty(); --n) {
        // The answer leaves the queue before it runs, because it may queue another or reset the
        // state. With two queued and the first adding a third, n is 2 and the third stays for the
        // next frame; the empty() test covers a queue cleared meanwhile.
        auto answer = std::move(s.answers.front());
        s.answers.pop_front();
        answer();
    }
}

void Answer(std::function<void()> answer) {
    State& s = state();
    // Bind() is tried for each answer, since the engine may have changed since the last one.
    if (!s.hook.Bind()) {
        answer();
        return;
    }
    s.answers.push_back(std::move(answer));
}

}  // namespace

void Social::LocalUser::Authenticate(std::function<void(bool)> callback) {
    State& s = state();
    ++s.authRequests;
    // The outcome is copied now, so a later SetAuthenticationResult affects later logins and not
    // this one.
    const bool result = s.answer;
    DeviceLog::Record("Social", std::string("authenticate -> ") + (result ? "success" : "failure"));
    Answer([result, callback = std::move(callback)] {
        // The flag is set before the callback, which can therefore already read the user's name
        // and id.
        state().authenticated = result;
        if (callback) callback(result);
    });
}

bool Social::LocalUser::authenticated() const { return state().authenticated; }
std::string Social::LocalUser::userName() const { return state().authenticated ? state().userName : std::string(); }
std::string Social::LocalUser::id() const { return state().authenticated ? state().userId : std::string(); }

Social::LocalUser& Social::localUser() {
    static LocalUser user;
    return user;
}

void Social::ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback) {
    State& s = state();
    const bool ok = s.authenticated;
    // An accepted score is stored at once, before its callback runs.
    if (ok) s.scores.push_back({score, leaderboardId});
    DeviceLog::Record("Social", "report score " + std::to_string(score) + " to " + leaderboardId +
                                    (ok ? "" : " refused: not authenticated"));
    Answer([ok, callback = std::move(callback)] {
        if (callback) callback(ok);
    });
}

void Social::ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) {
    const bool ok = state().authenticated;
    DeviceLog::Record("Social", "report progress " + std::to_string(progress) + " for " + achievementId +
                                    (ok ? "" : " refused: not authenticated"));
    Answer([ok, callback = std::move(callback)] {
        if (callback) callback(ok);
    });
}

void Social::ShowLeaderboardUI() { DeviceLog::Record("Social", "show leaderboard view"); }

void Social::SetAuthenticationResult(bool success) { state().answer = success; }
void Social::SetUserName(std::string name) { state().userName = std::move(name); }
void Social::SetUserId(std::string id) { state().userId = std::move(id); }
std::vector<Social::ScoreReport> Social::ReportedScores() { return state().scores; }
int Social::authenticationRequests() { return state().authRequests; }

}  // namespace engine
