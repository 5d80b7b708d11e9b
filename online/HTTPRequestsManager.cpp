/*
 * Sends leaderboard requests and hands their answers to callbacks from the game's update loop. A
 * request method builds address and body, and Send lists a task and starts the request; the
 * continuation merely fills in that task, and Update later takes finished tasks off the lists and
 * runs their callbacks. The three task lists are the state these steps share, and hiding the
 * leaderboard screen replaces them, which drops answers still under way. Awake must come before
 * the first request, since it picks the server and creates the client. The Admit functions set the
 * bounds for what an answer may contain.
 */
#include "online/HTTPRequestsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "framework/http/EngineHttpClient.h"
#include "framework/http/HttpExtensions.h"
#include "framework/http/TrustedEndpoint.h"
#include "framework/pebblejson/Json.h"
#include "monetization/KXCountryCodeRegister.h"
#include "online/GameCenterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/net/Uri.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/SettingsRegistry.h"
#include "platform/tasks/CancellationToken.h"

ENGINE_REGISTER_COMPONENT(HTTPRequestsManager);
ENGINE_REGISTER_SETTINGS(LeaderboardServerSettings);

namespace {

using Modules::Http::HttpRequestExtensions;

constexpr const char* kAuthorizationHeader = "authorization";

template <class R>
void Authorize(const std::shared_ptr<R>& request) {
    HttpRequestExtensions::SetHeader(request, kAuthorizationHeader, LeaderboardServerSettings::Instance().auth_token);
}

}  // namespace

// The lists exist from the start because Send and HandOver dereference them without a null check.
// They are shared pointers so that a running walk can keep a replaced list alive.
HTTPRequestsManager::HTTPRequestsManager()
    : reportWinsLeaderboardScoreActionsList(std::make_shared<TaskList<LeaderboardInfo>>()),
      getLeaderboardTaskList(std::make_shared<TaskList<std::vector<LeaderboardInfo>>>()),
      getLeaderboardPositionTaskList(std::make_shared<TaskList<GetLeaderboardPosition>>()) {}

HTTPRequestsManager::~HTTPRequestsManager() = default;

// [SECTION] Lifecycle

void HTTPRequestsManager::Awake() {
    SingletonBehaviour::Awake();
    serverUrl = DEVELOPMENT_SERVER_URL();
    if (!engine::Debug::isDebugBuild()) serverUrl = PRODUCTION_SERVER_URL();
    if (serverUrl.empty() || LeaderboardServerSettings::Instance().auth_token.empty()) {
        CustomDebug::LogWarning(NotConfiguredText);
    }
    // This is a warning and nothing more: the client is still created, and Send repeats the check
    // for each request.
    if (!serverUrl.empty() && !Modules::Http::IsTrustedEndpoint(serverUrl))
        CustomDebug::LogWarning(UntrustedServerText);
    client = std::make_shared<Modules::Http::EngineHttpClient>(serverUrl);
    if (updateInterval <= 0) {
        CustomDebug::LogError(BadUpdateIntervalText);
        updateInterval = DefaultUpdateInterval;
    }
}

engine::Event<>& HTTPRequestsManager::OnLeaderboardScreenHidden() {
    static engine::Event<> event;
    static engine::StaticReset reset{"HTTPRequestsManager", [] { event = engine::Event<>{}; }};
    return event;
}

void HTTPRequestsManager::OnEnable() {
    // Remove in OnDisable needs the same object and method pair to find this handler, so the two
    // lines must change together.
    OnLeaderboardScreenHidden().Add({this, &HTTPRequestsManager::LeaderboardScreen_OnHidden});
}

void HTTPRequestsManager::OnDisable() {
    OnLeaderboardScreenHidden().Remove({this, &HTTPRequestsManager::LeaderboardScreen_OnHidden});
}

bool HTTPRequestsManager::SetUpdateInterval(int frames) {
    // A refused value leaves the current interval in force.
    if (frames <= 0) {
        CustomDebug::LogError(BadUpdateIntervalText);
        return false;
    }
    updateInterval = frames;
    return true;
}

// [SECTION] Answers

bool AdmitLeaderboardPlace(int& place) {
    // Too large a place refuses the answer, but one that is too small is corrected in the caller's
    // record: -7 becomes -1.
    if (place > HTTPRequestsManager::MaxAnswerPosition) return false;
    place = std::max(place, -1);
    return true;
}

bool AdmitLeaderboardAnswer(ScoreRequestInfo& score) {
    // Taking the absolute value makes the limit hold in both directions; NaN and the infinities
    // are refused by isfinite.
    return std::isfinite(score.Score) && std::fabs(score.Score) <= HTTPRequestsManager::MaxAnswerScore;
}

bool AdmitLeaderboardAnswer(LeaderboardInfo& info) {
    return AdmitLeaderboardAnswer(info.value) && AdmitLeaderboardPlace(info.playerPlace);
}

bool AdmitLeaderboardAnswer(std::vector<LeaderboardInfo>& page) {
    // One bad row refuses the page: dropping it would shift every rank below.
    for (LeaderboardInfo& row : page) {
        if (!AdmitLeaderboardAnswer(row)) return false;
    }
    return true;
}

bool AdmitLeaderboardAnswer(GetLeaderboardPosition& position) { return AdmitLeaderboardPlace(position.position); }

// [SECTION] The player's record

bool HTTPRequestsManager::IsValid(const LeaderboardInfo* info) {
    // A record without an id or a nickname is neither loaded nor stored by the two methods below.
    return info && !info->userId.empty() && !info->nickname.empty();
}

const LeaderboardInfo* HTTPRequestsManager::UserLeaderboardInfo() {
    // Only a valid record is cached, so while there is none, each call reads the preferences
    // again. The returned pointer leads into the cache: a later SetUserLeaderboardInfo changes
    // what it shows, so copy the values if the old ones are needed.
    if (!cachedUserLeaderboardInfo) {
        const std::string text = CustomPrefs::GetString(LeaderboardUserKey);
        if (!text.empty()) {
            std::optional<LeaderboardInfo> stored = ReadAnswer<LeaderboardInfo>(text);
            if (stored && IsValid(&*stored)) cachedUserLeaderboardInfo = std::move(stored);
        }
    }
    return cachedUserLeaderboardInfo ? &*cachedUserLeaderboardInfo : nullptr;
}

void HTTPRequestsManager::SetUserLeaderboardInfo(const LeaderboardInfo& info) {
    if (!IsValid(&info)) return;
    const std::string text = PebbleJSON::JsonConvert::SerializeObject(info);
    // An empty text is not written, so it cannot wipe the stored record; the cache takes the new
    // record either way.
    if (!text.empty()) CustomPrefs::SetString(LeaderboardUserKey, text);
    cachedUserLeaderboardInfo = info;
}

// [SECTION] Requests

std::string HTTPRequestsManager::ReportBody(float score) {
    NewScoreInfo body;
    body.value = ScoreRequestInfo{score, KXCountryCodeRegister::LocalPlayerCountryCode()};
    body.paths = paths;
    // Without a stored record the report carries neither id nor nickname. With one, the id is the
    // stored one but the nickname is asked from the platform anew.
    if (const LeaderboardInfo* own = UserLeaderboardInfo()) {
        body.userId = own->userId;
        body.nickname = GameCenterManager::Instance()->UserName();
    }
    return PebbleJSON::JsonConvert::SerializeObject(body);
}

std::string HTTPRequestsManager::PositionBody() {
    NewScoreInfo body;
    // Here score and nickname both come from the stored record, unlike in ReportBody. Without a
    // record the body goes out with its defaults.
    if (const LeaderboardInfo* own = UserLeaderboardInfo()) {
        body.value = own->value;
        body.userId = own->userId;
        body.nickname = own->nickname;
        // A record read without a country carries none on.
        if (!own->countryCode.empty()) body.countryCode = own->countryCode;
    }
    return PebbleJSON::JsonConvert::SerializeObject(body);
}

void HTTPRequestsManager::GetLeaderboardRequest(int limit, int from, const std::string&, LeaderboardCallback callback) {
    // One buffer serves the three request methods, so each must clear it first or the previous
    // address would stay in front of the new one.
    urlBuilder.clear();
    urlBuilder += serverUrl;
    urlBuilder += "/api/rating?path=value.Score&limit=";
    urlBuilder += std::to_string(limit);
    urlBuilder += "&from=";
    urlBuilder += std::to_string(from);
    auto request = client->Get(urlBuilder);
    Authorize(request);
    Send(std::move(request), &HTTPRequestsManager::getLeaderboardTaskList, std::move(callback));
}

void HTTPRequestsManager::ReportWinsLeaderboardScoreRequest(float score, ScoreCallback callback) {
    urlBuilder.clear();
    urlBuilder += serverUrl;
    urlBuilder += "/v2/api/rating";
    auto request = client->Post(urlBuilder, ReportBody(score));
    Authorize(request);
    HttpRequestExtensions::SetHeader(request, "Content-Type", "application/json");
    Send(std::move(request), &HTTPRequestsManager::reportWinsLeaderboardScoreActionsList, std::move(callback));
}

void HTTPRequestsManager::PositionInWorldLeaderboardRequest(const std::string& userId, PositionCallback callback) {
    urlBuilder.clear();
    urlBuilder += serverUrl;
    urlBuilder += "/v2/api/rating/position?path=value.Score&userId=";
    // The id in the address is the argument, whereas the body is built from the stored record.
    urlBuilder += engine::Uri::EscapeDataString(userId);
    auto request = client->Post(urlBuilder, PositionBody());
    Authorize(request);
    Send(std::move(request), &HTTPRequestsManager::getLeaderboardPositionTaskList, std::move(callback));
}

// The list is passed as a member pointer so that the continuation looks in whichever list is
// current when the answer comes. The task is listed before the address is checked, so even a
// refusal reaches the callback through Update and never from inside the request call.
template <class T, class Request>
void HTTPRequestsManager::Send(std::shared_ptr<Request> request,
                               std::shared_ptr<TaskList<T>> HTTPRequestsManager::*list,
                               std::function<void(const T*)> callback) {
    auto task = std::make_shared<HTTPRequestsGenericTask<T>>();
    task->request = request;
    task->callback = std::move(callback);
    (this->*list)->push_back(task);
    // The token and the player's identity go only to https or this machine:
    // the request ends unanswered.
    if (!Modules::Http::IsTrustedEndpoint(serverUrl)) {
        // With obj left empty, the next hand-over calls back with null.
        task->isDone = true;
        return;
    }

    // The whole request is bounded by requestTimeout; the framework client has no limit of its own.
    auto timeout = std::make_shared<engine::CancellationTokenSource>();
    // Seconds are turned into milliseconds, so 60 becomes 60000. Zero or less sets no limit.
    if (requestTimeout > 0) timeout->CancelAfter(requestTimeout * 1000);
    std::weak_ptr<bool> alive = this->alive;
    const void* identity = request.get();
    // The continuation holds the request, the timeout source and the client for as long as it
    // exists. Holding the request also keeps its address from being reused, which the comparison
    // by identity relies on.
    request->SendAsync(timeout->Token())
        .ContinueWith([this, alive, list, identity, request, timeout, client = client](auto sent) {
            // Must come before any use of a member, because the manager may have been destroyed
            // while the request ran.
            if (alive.expired()) return;
            // Finish handler: a task no longer listed (dropped with its list) is not looked for.
            TaskList<T>& current = *(this->*list);
            auto it = std::find_if(current.begin(), current.end(),
                                   [&](const auto& t) { return t->request.get() == identity; });
            if (it == current.end()) return;
            HTTPRequestsGenericTask<T>& found = **it;
            // Set before the checks that follow, so a cancelled request, a bad status or a missing
            // body still finishes the task, and its callback gets null instead of waiting forever.
            found.isDone = true;
            if (!sent.IsCompletedSuccessfully()) return;
            auto response = sent.Result();
            // A missing response counts as code 0, which falls outside 200 to 299.
            const int code = response ? response->ResponseCode() : 0;
            if (code < 200 || code > 299 || !response->Body()) return;
            found.obj = ReadAnswer<T>(*response->Body());
        });
}

// [SECTION] Hand-over

template <class T>
bool HTTPRequestsManager::HandOver(std::shared_ptr<TaskList<T>> HTTPRequestsManager::*member) {
    // Held so a list dropped by a callback stays valid to the end of the walk.
    const std::shared_ptr<TaskList<T>> held = this->*member;
    TaskList<T>& list = *held;
    std::weak_ptr<bool> stillHere = alive;
    // Newest first. A callback may send a request of the same kind (its task
    // lands behind this walk) or drop the lists, which ends the walk.
    for (std::size_t i = list.size(); i-- > 0;) {
        // Three finished tasks are called in the order 2, 1, 0. If the callback of task 2 sends
        // another request, its task takes index 2, which this walk has already passed, and waits
        // for a later one.
        if (i >= list.size() || !list[i]->isDone) continue;
        std::shared_ptr<HTTPRequestsGenericTask<T>> task = list[i];
        // Taken off the list before the callback runs, so it cannot be delivered twice. The local
        // pointer keeps the answer alive during the call and no longer, so a callback must copy
        // what it wants to keep.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        const std::function<void(const T*)> callback = task->callback;
        if (callback) callback(task->obj ? &*task->obj : nullptr);
        // The expiry test has to come first, since reading a member of a destroyed manager is
        // undefined. The old list is still held here, so a new one cannot share its address and
        // pass for it.
        if (stillHere.expired() || this->*member != held) return false;
    }
    return true;
}

void HTTPRequestsManager::Update() {
    // Keeps the remainder below from dividing by zero. With an interval of 30, callbacks run on
    // frames 30, 60 and 90, and answers arriving in between wait.
    const int interval = updateInterval > 0 ? updateInterval : DefaultUpdateInterval;
    if (engine::Time::frameCount() % interval != 0) return;
    // After false the manager may be gone, so Update returns without touching another member.
    if (!HandOver(&HTTPRequestsManager::reportWinsLeaderboardScoreActionsList)) return;
    if (!HandOver(&HTTPRequestsManager::getLeaderboardTaskList)) return;
    HandOver(&HTTPRequestsManager::getLeaderboardPositionTaskList);
}

// New lists are put in place instead of emptying the old ones, so a walk in HandOver notices the
// change by comparing pointers. Running requests are not cancelled: their continuations find no
// task and end, and the callbacks are never called.
void HTTPRequestsManager::LeaderboardScreen_OnHidden() {
    reportWinsLeaderboardScoreActionsList = std::make_shared<TaskList<LeaderboardInfo>>();
    getLeaderboardTaskList = std::make_shared<TaskList<std::vector<LeaderboardInfo>>>();
    getLeaderboardPositionTaskList = std::make_shared<TaskList<GetLeaderboardPosition>>();
}
