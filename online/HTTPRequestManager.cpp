/*
 * Builds requests to the leaderboard server, sends them through the platform's HTTP library and
 * turns the answers into stored state. A request method composes address and body, Send checks the
 * address and adds the header and timeouts, and a guarded closure leads the response to the
 * matching Finished method. An accepted score leaves the login flag, name, user id and record in
 * CustomPrefs, where later requests read them, so the position request depends on an earlier score
 * for its body. New pages and positions are also announced through two static events.
 */
#include "online/HTTPRequestManager.h"

#include "framework/CustomPrefs.h"
#include "framework/http/TrustedEndpoint.h"
#include "framework/pebblejson/Json.h"
#include "online/GameCenterManager.h"
#include "platform/core/StaticState.h"
#include "platform/net/HttpLibrary.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/Uri.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_COMPONENT(HTTPRequestManager);
ENGINE_REGISTER_COMPONENT(KXNetworkUser);
ENGINE_REGISTER_COMPONENT(KXNetworkUserManager);
ENGINE_REGISTER_SETTINGS(HTTPRequestManagerSettings);

namespace {

constexpr const char* kAuthorizationHeader = "authorization";
constexpr const char* kJsonContentType = "application/json";

struct Events {
    engine::Event<const std::vector<LeaderboardInfo>&> globalLeaderboardUpdate;
    engine::Event<const LeaderboardInfo&> positionUpdate;
};

// Both events sit in one function-local static built on first use, so a subscriber that runs
// during start-up never meets an unbuilt event. The reset's function assigns a new Events, which
// drops the handlers added so far.
Events& events() {
    static Events e;
    static engine::StaticReset reset{"HTTPRequestManager", [] { e = Events{}; }};
    return e;
}

// Uses the other client's reader, so both clients accept or refuse an answer by the same rules.
// Nullopt is treated as a failed answer by the handlers below.
template <class T>
std::optional<T> Read(const std::string& text) {
    return HTTPRequestsManager::ReadAnswer<T>(text);
}

}  // namespace

engine::Event<const std::vector<LeaderboardInfo>&>& HTTPRequestManager::OnGlobalLeaderboardUpdate() {
    return events().globalLeaderboardUpdate;
}
engine::Event<const LeaderboardInfo&>& HTTPRequestManager::OnPositionUpdate() { return events().positionUpdate; }

void HTTPRequestManager::Awake() {
    SingletonBehaviour::Awake();
    // The library receives these values here and nowhere else, so the fields must be final before
    // Awake. The two request timeouts are the exception: Send reads them again for each request,
    // so a later change to them still counts.
    engine::HttpSettings settings;
    settings.maxConnectionPerServer = maxConnectionPerServer;
    settings.keepAliveDefaultValue = keepAliveDefaultValue;
    settings.isCachingDisabled = isCachingDisabled;
    settings.maxConnectionIdleTime = std::chrono::seconds(maxConnectionIdleTime);
    settings.isCookiesEnabled = isCookiesEnabled;
    settings.cookieJarSize = cookieJarSize;
    settings.enablePrivateBrowsing = enablePrivateBrowsing;
    settings.connectTimeout = std::chrono::seconds(connectTimeout);
    settings.requestTimeout = std::chrono::seconds(requestTimeout);
    engine::HttpLibrary::SetSettings(settings);
}

// [SECTION] Stored values

std::string HTTPRequestManager::Nickname() const {
    // The stored name wins, so storing an empty one brings the platform user's name back. With no
    // platform manager the result is empty, which NewScoreBody takes as having no name to send.
    std::string stored = CustomPrefs::GetString(USER_NICKNAME);
    if (!stored.empty()) return stored;
    GameCenterManager* gameCenter = GameCenterManager::Instance();
    return gameCenter ? gameCenter->UserName().value_or(std::string()) : std::string();
}
void HTTPRequestManager::SetNickname(const std::string& value) { CustomPrefs::SetString(USER_NICKNAME, value); }

std::optional<ScoreRequestInfo> HTTPRequestManager::NotInternetScoreRequestInfo() const {
    const std::string text = CustomPrefs::GetString(NOT_INTERNET_HIGHSCORE);
    if (text.empty()) return std::nullopt;
    return Read<ScoreRequestInfo>(text);
}
// Nullopt is written as an empty string, the same text the getter reads as no pending score, so
// passing it clears the entry.
void HTTPRequestManager::SetNotInternetScoreRequestInfo(const std::optional<ScoreRequestInfo>& value) {
    CustomPrefs::SetString(NOT_INTERNET_HIGHSCORE, value ? PebbleJSON::JsonConvert::SerializeObject(*value) : "");
}

bool HTTPRequestManager::WasLogIn() const { return CustomPrefs::GetBool(WAS_HTTP_LOGIN, false); }
void HTTPRequestManager::SetWasLogIn(bool value) { CustomPrefs::SetBool(WAS_HTTP_LOGIN, value); }
std::string HTTPRequestManager::UserId() const { return CustomPrefs::GetString(USER_ID); }
void HTTPRequestManager::SetUserId(const std::string& value) { CustomPrefs::SetString(USER_ID, value); }
std::string HTTPRequestManager::ValueObject() const { return CustomPrefs::GetString(VALUE_OBJECT); }
void HTTPRequestManager::SetValueObject(const std::string& value) { CustomPrefs::SetString(VALUE_OBJECT, value); }

// [SECTION] Requests

std::string HTTPRequestManager::NewScoreUrl() const { return Server_URL() + "/api/rating?path=value.Score"; }

std::string HTTPRequestManager::NewScoreBody(int score) const {
    NewScoreInfo body;
    // A float holds whole numbers exactly up to 16,777,216; a larger score may be rounded here.
    body.value = ScoreRequestInfo{static_cast<float>(score), std::string()};
    if (std::string nickname = Nickname(); !nickname.empty()) body.nickname = std::move(nickname);
    // The flag is set by OnScoreFinished together with the id, so a player without an accepted
    // score is sent without one.
    if (WasLogIn()) body.userId = UserId();
    return PebbleJSON::JsonConvert::SerializeObject(body);
}

std::string HTTPRequestManager::GlobalLeaderboardUrl() const {
    // The id is free text inside a query, hence the escaping: "a&b" becomes "a%26b" and stays one
    // parameter.
    std::string url = Server_URL() + "/api/rating?path=value.Score&userId=" + engine::Uri::EscapeDataString(UserId());
    // The date is the one from the last position answer that was read; until there is one, the
    // address carries no date.
    if (PositionInfo) url += "&date=" + engine::Uri::EscapeDataString(PositionInfo->date);
    return url;
}

std::string HTTPRequestManager::PositionUrl() const {
    return Server_URL() + "/api/rating/position?path=value.Score&userId=" + engine::Uri::EscapeDataString(UserId());
}

// After false, onFinished does not run and the caller must report the failure itself; after true,
// the outcome comes through onFinished alone. Keeping the two apart is what stops a result
// callback from being called twice.
bool HTTPRequestManager::Send(const std::string& url, bool post, const std::string& body,
                              std::function<void(engine::HttpRequest&, engine::HttpResponse*)> onFinished) {
    // Checked before the request exists, so the token is never attached to one bound for a refused
    // address.
    if (Server_URL().empty() || !Modules::Http::IsTrustedEndpoint(url)) return false;
    auto request = engine::HttpRequest::Create(url, post ? engine::HttpMethod::Post : engine::HttpMethod::Get,
                                               std::move(onFinished));
    request->timeout = std::chrono::seconds(requestTimeout);
    request->connectTimeout = std::chrono::seconds(connectTimeout);
    request->SetHeader(kAuthorizationHeader, HTTPRequestManagerSettings::Instance().auth_token);
    if (post) {
        request->SetHeader("Content-Type", kJsonContentType);
        request->SetRawData(body);
    }
    request->Send();
    return true;
}

namespace {

// Answers that arrive after the manager is gone only reach the result callback.
template <class F>
auto Guarded(engine::Ref<HTTPRequestManager> owner, HTTPRequestManager::RawCallback callback,
             HTTPRequestManager::ResultCallback resultCallback, F handle) {
    // The closure outlives the method that made it, so it holds copies of the callbacks and a Ref
    // in place of a bare this. A missing response ends here with false and without the raw
    // callback, so the handlers always get a response.
    return [owner, callback, resultCallback, handle](engine::HttpRequest& request, engine::HttpResponse* response) {
        if (!response) {
            if (resultCallback) resultCallback(false);
            return;
        }
        if (HTTPRequestManager* manager = owner.get()) {
            (manager->*handle)(request, response, callback, resultCallback);
        } else if (resultCallback) {
            resultCallback(false);
        }
    };
}

bool Succeeded(const engine::HttpResponse* response) { return response && response->IsSuccess(); }

}  // namespace

void HTTPRequestManager::NewScoreRequest(int score, RawCallback callback, ResultCallback resultCallback) {
    if (!Send(NewScoreUrl(), true, NewScoreBody(score),
              Guarded(engine::Ref<HTTPRequestManager>(this), callback, resultCallback,
                      &HTTPRequestManager::OnScoreFinished))) {
        if (resultCallback) resultCallback(false);
    }
}

void HTTPRequestManager::GlobalLeaderboardRequest(RawCallback callback, ResultCallback resultCallback) {
    if (!Send(GlobalLeaderboardUrl(), false, {},
              Guarded(engine::Ref<HTTPRequestManager>(this), callback, resultCallback,
                      &HTTPRequestManager::OnPageFinished))) {
        if (resultCallback) resultCallback(false);
    }
}

void HTTPRequestManager::PositionInWorldLeaderboardRequest(RawCallback callback, ResultCallback resultCallback) {
    // The body is the record text exactly as OnScoreFinished stored it; nothing is rebuilt or
    // checked here.
    if (!Send(PositionUrl(), true, ValueObject(),
              Guarded(engine::Ref<HTTPRequestManager>(this), callback, resultCallback,
                      &HTTPRequestManager::OnPositionFinished))) {
        if (resultCallback) resultCallback(false);
    }
}

void HTTPRequestManager::OnScoreFinished(engine::HttpRequest& request, engine::HttpResponse* response,
                                         const RawCallback& callback, const ResultCallback& resultCallback) {
    std::optional<LeaderboardInfo> info;
    if (Succeeded(response)) info = Read<LeaderboardInfo>(response->DataAsText());
    // Runs before the new values are stored, so UserId() and Nickname() still give the old ones
    // inside this callback, while the raw callback at the end sees the new ones. A successful
    // status with an unreadable record counts as a failure and leaves the stored values alone.
    if (resultCallback) resultCallback(info.has_value());
    if (info) {
        SetWasLogIn(true);
        SetNickname(info->nickname);
        SetUserId(info->userId);
        // The score kept is the one the server answered with, not the one sent, and the place is
        // written as 0 whatever the answer said.
        LeaderboardInfoSave save{info->userId, info->nickname, info->value, 0};
        SetValueObject(PebbleJSON::JsonConvert::SerializeObject(save));
    }
    if (callback) callback(request, response);
}

void HTTPRequestManager::OnPageFinished(engine::HttpRequest& request, engine::HttpResponse* response,
                                        const RawCallback& callback, const ResultCallback& resultCallback) {
    std::optional<std::vector<LeaderboardInfo>> page;
    if (Succeeded(response)) page = Read<std::vector<LeaderboardInfo>>(response->DataAsText());
    if (page) {
        // The new page replaces the old one whole, and a failed answer leaves the last good page
        // in place. Listeners get a reference to the member, so they must copy rows they want to
        // keep beyond the next page.
        GlobalLeaderboardInfos = std::move(*page);
        OnGlobalLeaderboardUpdate()(GlobalLeaderboardInfos);
    }
    // Moving the vector out leaves the optional engaged, so has_value() still tells whether the
    // page was read.
    if (resultCallback) resultCallback(page.has_value());
    if (callback) callback(request, response);
}

void HTTPRequestManager::OnPositionFinished(engine::HttpRequest& request, engine::HttpResponse* response,
                                            const RawCallback& callback, const ResultCallback& resultCallback) {
    // A failed answer becomes empty text and is not parsed. Success below therefore looks at the
    // status again: a 500 and a bodiless 204 both have empty text here, but the first reports
    // false and the second true.
    const std::string text = Succeeded(response) ? response->DataAsText() : std::string();
    std::optional<::PositionInfo> position;
    if (!text.empty()) position = Read<::PositionInfo>(text);
    // An empty 2xx answer is a success with nothing to read.
    const bool success = Succeeded(response) && (text.empty() || position.has_value());
    if (resultCallback) resultCallback(success);
    // After an empty success nothing changes: the old position and player entry stay and no event
    // is raised.
    if (position) {
        LeaderboardInfo player;
        player.nickname = Nickname();
        // The score comes from the game's own best distance, not from the answer, and is 0 when no
        // supplier was set.
        player.value.Score = maxDistance ? maxDistance() : 0.0f;
        player.playerPlace = position->position;
        // Read before the move below, after which the contents of position can no longer be relied
        // on.
        if (position->user) SetUserId(position->user->userId);
        PositionInfo = std::move(position);
        PlayerLeaderboardInfos = player;
        OnPositionUpdate()(*PlayerLeaderboardInfos);
    }
    if (callback) callback(request, response);
}
