#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ScriptableSingleton.h"
#include "framework/SingletonBehaviour.h"
#include "framework/pebblejson/Json.h"
#include "online/LeaderboardInfo.h"
#include "platform/core/Event.h"

namespace Modules::Http {
class EngineHttpClient;
}

// Where the leaderboard server is and the token it wants. Deployment
// settings with no value in the code; the token is never logged.
struct LeaderboardServerSettings : ScriptableSingleton<LeaderboardServerSettings> {
    // Base addresses: scheme and host, no trailing slash.
    std::string developmentServerUrl;
    std::string productionServerUrl;
    // The "authorization" header of every request.
    std::string auth_token;

    template <class V>
    void Fields(V& v) {
        v("developmentServerUrl", developmentServerUrl);
        v("productionServerUrl", productionServerUrl);
        v("auth_token", auth_token);
    }
};

// Body of the score and position requests; null members are left out.
struct NewScoreInfo {
    std::optional<std::string> userId;
    std::optional<std::string> nickname;
    std::optional<ScoreRequestInfo> value;
    std::optional<std::string> countryCode;
    std::optional<std::vector<std::string>> paths;

    template <class V>
    void Fields(V& v) {
        v("userId", userId);
        v("nickname", nickname);
        v("value", value);
        v("countryCode", countryCode);
        v("paths", paths);
    }
};

// The position answer.
struct GetLeaderboardPosition {
    int position = 0;
    std::string date;

    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("date", date);
    }
};

// The bounds of HTTPRequestsManager::ReadAnswer: false for an answer to
// refuse; the places kept are clamped. Records without bounds pass.
bool AdmitLeaderboardPlace(int& place);
bool AdmitLeaderboardAnswer(ScoreRequestInfo& score);
bool AdmitLeaderboardAnswer(LeaderboardInfo& info);
bool AdmitLeaderboardAnswer(std::vector<LeaderboardInfo>& page);
bool AdmitLeaderboardAnswer(GetLeaderboardPosition& position);
template <class T>
bool AdmitLeaderboardAnswer(T&) {
    return true;
}

// The client of the online leaderboard server: reports the player's
// distance, asks for the player's world position and fetches a page of
// players. Answers are handed to their callbacks from the frame loop every
// `updateInterval` frames, newest first; a failure of any kind gives null.
// When the results screen has hidden, answers still on their way are
// dropped with their callbacks.
class HTTPRequestsManager : public SingletonBehaviour<HTTPRequestsManager> {
public:
    static constexpr const char* LeaderboardUserKey = "leaderboard_user";
    static constexpr const char* ScorePath = "value.Score";
    static constexpr int DefaultUpdateInterval = 3;
    static constexpr const char* BadUpdateIntervalText =
        "HTTPRequestsManager: updateInterval must be positive; the default is kept";
    static constexpr const char* NotConfiguredText =
        "HTTPRequestsManager: the leaderboard server is not configured (address or token missing)";
    static constexpr const char* UntrustedServerText =
        "HTTPRequestsManager: the leaderboard server needs an https address (plain http only to this machine)";

    // Bounds of what an answer may hold. A place beyond this is no place
    // the server can have, and the board's arithmetic on it (the page around
    // the player) would overflow; a score beyond this is no distance a run
    // can fly, and could not be shown as a whole number.
    static constexpr int MaxAnswerPosition = 1000000000;
    static constexpr float MaxAnswerScore = 1e15f;

    // A body that does not read as T, or holds a score that is not a finite
    // number within MaxAnswerScore or a place beyond MaxAnswerPosition, gives
    // no result: outside input never stops the game. Negative places (the
    // server has none for the player) are kept as -1.
    template <class T>
    static std::optional<T> ReadAnswer(const std::string& text) {
        std::optional<T> answer;
        try {
            answer = PebbleJSON::JsonConvert::DeserializeObject<std::optional<T>>(text);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (answer && !AdmitLeaderboardAnswer(*answer)) return std::nullopt;
        return answer;
    }

    struct HTTPRequestsTask {
        bool isDone = false;
        // The framework request this task waits for (compared by identity).
        std::shared_ptr<const void> request;
    };
    template <class T>
    struct HTTPRequestsGenericTask : HTTPRequestsTask {
        std::function<void(const T*)> callback;
        std::optional<T> obj;  // empty until a successful answer
    };
    using GetLeaderboardTask = HTTPRequestsGenericTask<std::vector<LeaderboardInfo>>;
    using ReportWinsLeaderboardScoreTask = HTTPRequestsGenericTask<LeaderboardInfo>;
    using GetLeaderboardPositionTask = HTTPRequestsGenericTask<GetLeaderboardPosition>;

    using LeaderboardCallback = std::function<void(const std::vector<LeaderboardInfo>*)>;
    using ScoreCallback = std::function<void(const LeaderboardInfo*)>;
    using PositionCallback = std::function<void(const GetLeaderboardPosition*)>;

    // Settings of the template.
    std::uint8_t maxConnectionPerServer = 4;
    bool keepAliveDefaultValue = true;
    bool isCachingDisabled = true;
    int maxConnectionIdleTime = 120;  // seconds
    bool isCookiesEnabled = true;
    std::uint32_t cookieJarSize = 10485760;
    bool enablePrivateBrowsing = false;
    int connectTimeout = 20;  // seconds
    int requestTimeout = 60;  // seconds; a request not answered by then fails
    std::string proxyUri;
    int updateInterval = DefaultUpdateInterval;  // frames, positive

    template <class V>
    void Fields(V& v) {
        v("maxConnectionPerServer", maxConnectionPerServer);
        v("keepAliveDefaultValue", keepAliveDefaultValue);
        v("isCachingDisabled", isCachingDisabled);
        v("maxConnectionIdleTime", maxConnectionIdleTime);
        v("isCookiesEnabled", isCookiesEnabled);
        v("cookieJarSize", cookieJarSize);
        v("enablePrivateBrowsing", enablePrivateBrowsing);
        v("connectTimeout", connectTimeout);
        v("requestTimeout", requestTimeout);
        v("proxyUri", proxyUri);
        v("updateInterval", updateInterval);
    }

    static std::string DEVELOPMENT_SERVER_URL() { return LeaderboardServerSettings::Instance().developmentServerUrl; }
    static std::string PRODUCTION_SERVER_URL() { return LeaderboardServerSettings::Instance().productionServerUrl; }

    HTTPRequestsManager();
    ~HTTPRequestsManager() override;

    // The player's own record, read from the stored settings on first use;
    // null while there is no valid one.
    const LeaderboardInfo* UserLeaderboardInfo();
    // An invalid record is ignored.
    void SetUserLeaderboardInfo(const LeaderboardInfo& info);
    // Exists with a user id and a nickname.
    static bool IsValid(const LeaderboardInfo* info);

    // Refuses a value below 1 (logged) and keeps the current one.
    bool SetUpdateInterval(int frames);
    const std::string& ServerUrl() const { return serverUrl; }

    void GetLeaderboardRequest(int limit, int from, const std::string& date, LeaderboardCallback callback);
    void ReportWinsLeaderboardScoreRequest(float score, ScoreCallback callback);
    void PositionInWorldLeaderboardRequest(const std::string& userId, PositionCallback callback);

    // The bodies these requests send now.
    std::string ReportBody(float score);
    std::string PositionBody();

    // Raised by the game when its leaderboard screen has finished hiding; the
    // manager listens while it is active. The screens stand above this
    // service, so the game routes its screen event here.
    static engine::Event<>& OnLeaderboardScreenHidden();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class T>
    using TaskList = std::vector<std::shared_ptr<HTTPRequestsGenericTask<T>>>;

    template <class T, class Request>
    void Send(std::shared_ptr<Request> request, std::shared_ptr<TaskList<T>> HTTPRequestsManager::*list,
              std::function<void(const T*)> callback);
    // False when a callback dropped the lists or the manager.
    template <class T>
    bool HandOver(std::shared_ptr<TaskList<T>> HTTPRequestsManager::*member);
    void LeaderboardScreen_OnHidden();

    std::shared_ptr<TaskList<LeaderboardInfo>> reportWinsLeaderboardScoreActionsList;
    std::shared_ptr<TaskList<std::vector<LeaderboardInfo>>> getLeaderboardTaskList;
    std::shared_ptr<TaskList<GetLeaderboardPosition>> getLeaderboardPositionTaskList;
    std::string serverUrl;
    std::vector<std::string> paths{ScorePath};
    std::string urlBuilder;
    std::optional<LeaderboardInfo> cachedUserLeaderboardInfo;
    std::shared_ptr<Modules::Http::EngineHttpClient> client;
    // Answers that arrive after this manager is gone are dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
