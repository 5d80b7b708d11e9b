#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/ScriptableSingleton.h"
#include "framework/SingletonBehaviour.h"
#include "online/HTTPRequestsManager.h"
#include "online/LeaderboardInfo.h"
#include "platform/core/Event.h"

namespace engine {
class HttpRequest;
class HttpResponse;
}  // namespace engine

// Where the older score client sends. Deployment settings with no value in
// the code; the token is never logged.
struct HTTPRequestManagerSettings : ScriptableSingleton<HTTPRequestManagerSettings> {
    std::string server_URL;
    std::string auth_token;

    template <class V>
    void Fields(V& v) {
        v("server_URL", server_URL);
        v("auth_token", auth_token);
    }
};

// The player's record as this client stores it under "value_object".
struct LeaderboardInfoSave {
    std::string userId;
    std::string nickname;
    ScoreRequestInfo value;
    int playerPlace = 0;

    template <class V>
    void Fields(V& v) {
        v("userId", userId);
        v("nickname", nickname);
        v("value", value);
        v("playerPlace", playerPlace);
    }
};

struct PositionInfo {
    int position = 0;
    std::string date;
    std::optional<LeaderboardInfo> user;

    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("date", date);
        v("user", user);
    }
};

// The position answer under the bounds of the other answers.
inline bool AdmitLeaderboardAnswer(PositionInfo& info) {
    return AdmitLeaderboardPlace(info.position) && (!info.user || AdmitLeaderboardAnswer(*info.user));
}

struct NewPositionInfo {
    std::string userId;
    std::optional<ScoreRequestInfo> value;
    std::string path;
    std::string nickname;

    template <class V>
    void Fields(V& v) {
        v("userId", userId);
        v("value", value);
        v("path", path);
        v("nickname", nickname);
    }
};

struct GetLeaderboardInfo {
    int from = 0;
    std::string date;

    template <class V>
    void Fields(V& v) {
        v("from", from);
        v("date", date);
    }
};

// The earlier client of the leaderboard server, over the HTTP client
// library. Nothing in the game starts it. Addresses other than https (or
// plain http to this machine) get no request, as if nothing answered; an
// answer that does not read as its record is a failure.
class HTTPRequestManager : public SingletonBehaviour<HTTPRequestManager> {
public:
    static constexpr const char* WAS_HTTP_LOGIN = "was_http_login";
    static constexpr const char* USER_ID = "user_id";
    static constexpr const char* VALUE_OBJECT = "value_object";
    static constexpr const char* USER_NICKNAME = "user_nickname";
    static constexpr const char* NOT_INTERNET_HIGHSCORE = "not_internet_highscore";

    using RawCallback = std::function<void(engine::HttpRequest& request, engine::HttpResponse* response)>;
    using ResultCallback = std::function<void(bool)>;

    static engine::Event<const std::vector<LeaderboardInfo>&>& OnGlobalLeaderboardUpdate();
    static engine::Event<const LeaderboardInfo&>& OnPositionUpdate();

    // Settings of the HTTP client library, applied at creation.
    std::uint8_t maxConnectionPerServer = 4;
    bool keepAliveDefaultValue = true;
    bool isCachingDisabled = true;
    int maxConnectionIdleTime = 120;  // seconds
    bool isCookiesEnabled = true;
    std::uint32_t cookieJarSize = 10485760;
    bool enablePrivateBrowsing = false;
    int connectTimeout = 20;  // seconds
    int requestTimeout = 60;  // seconds; bounds each request
    std::string proxyUri;     // kept, not applied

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
    }

    std::vector<LeaderboardInfo> GlobalLeaderboardInfos;
    std::optional<LeaderboardInfo> PlayerLeaderboardInfos;
    std::optional<::PositionInfo> PositionInfo;
    // The player's best distance, handed in by the game.
    std::function<float()> maxDistance;

    void Awake() override;

    static std::string Server_URL() { return HTTPRequestManagerSettings::Instance().server_URL; }

    // The stored name, else the platform user's.
    std::string Nickname() const;
    void SetNickname(const std::string& value);
    std::optional<ScoreRequestInfo> NotInternetScoreRequestInfo() const;
    void SetNotInternetScoreRequestInfo(const std::optional<ScoreRequestInfo>& value);
    bool WasLogIn() const;
    void SetWasLogIn(bool value);
    std::string UserId() const;
    void SetUserId(const std::string& value);
    std::string ValueObject() const;
    void SetValueObject(const std::string& value);

    void NewScoreRequest(int score, RawCallback callback, ResultCallback resultCallback);
    void GlobalLeaderboardRequest(RawCallback callback, ResultCallback resultCallback);
    void PositionInWorldLeaderboardRequest(RawCallback callback, ResultCallback resultCallback);

    // The addresses and the score body these requests use now.
    std::string NewScoreUrl() const;
    std::string NewScoreBody(int score) const;
    std::string GlobalLeaderboardUrl() const;
    std::string PositionUrl() const;

private:
    // False when the request could not go out (no trusted address).
    bool Send(const std::string& url, bool post, const std::string& body,
              std::function<void(engine::HttpRequest&, engine::HttpResponse*)> onFinished);
    void OnScoreFinished(engine::HttpRequest& request, engine::HttpResponse* response, const RawCallback& callback,
                         const ResultCallback& resultCallback);
    void OnPageFinished(engine::HttpRequest& request, engine::HttpResponse* response, const RawCallback& callback,
                        const ResultCallback& resultCallback);
    void OnPositionFinished(engine::HttpRequest& request, engine::HttpResponse* response, const RawCallback& callback,
                            const ResultCallback& resultCallback);
};

// Scene components of the multiplayer layer; they hold nothing.
class KXNetworkUser : public engine::Component {};
class KXNetworkUserManager : public SingletonBehaviour<KXNetworkUserManager> {};
