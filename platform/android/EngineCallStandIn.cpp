/*
 * Plays the SDK's Java side inside the process: one bridge object, registered as a static field of
 * a Java class, takes the calls, records them and returns a value at once. Act adds the effects of
 * the methods that have some. Their later answers go through AnswerLater into a queue, and
 * DeliverDue sends them as messages from the Input phase of a later frame. Settings and queue live
 * in one State behind a mutex, and the settings are loaded at first use. The login account and the
 * two logs are files in the persistent data folder.
 */
#include "platform/android/EngineCallStandIn.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/android/JavaCallLog.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Guid.h"
#include "platform/core/Messages.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/resources/Resources.h"
#include "platform/time/DateTime.h"

namespace engine::android {
namespace {

using T = JavaType;
using Json = nlohmann::ordered_json;
using S = EngineCallStandIn;

// The result types used by the table below; Default turns each into the value a call returns when
// Act sets none.
enum class R { Void, Boolean, Int, String };

// One overload of a Java method. A name may occur in several rows, since the parameter list is
// part of what identifies a method.
struct MethodForm {
    const char* name;
    std::vector<JavaType> parameters;
    R result;
};

// The SDK's Java methods with their exact parameter lists.
const std::vector<MethodForm>& Forms() {
    // Built at the first call, so the registration at the end can use it while statics are still
    // being initialised. Overloads have a row each: fetchBannerAd appears with two strings, with
    // two strings and two ints, and with nothing. Act sees the name but not the row, so a new row
    // needs a branch there only if the call must have an effect.
    static const std::vector<MethodForm> forms = {
        {"initAd", {T::String}, R::Void},
        {"initAd", {}, R::Void},
        {"fetchBannerAd", {T::String, T::String}, R::Void},
        {"fetchBannerAd", {T::String, T::String, T::Int, T::Int}, R::Void},
        {"fetchInterAd", {T::String, T::String}, R::Void},
        {"fetchRewardAd", {T::String, T::String}, R::Void},
        {"fetchNativeAd", {T::String, T::String, T::String}, R::Void},
        {"isOpeningAd", {T::String}, R::Boolean},
        {"isShowBannerAd", {T::Boolean, T::String}, R::Void},
        {"showBannerAd", {T::Int, T::String}, R::Void},
        {"showBannerAd", {T::Int, T::Int, T::String}, R::Void},
        {"showInterAd", {T::String}, R::Void},
        {"showRewardAd", {T::String}, R::Void},
        {"showNativeAd", {T::String, T::String, T::String}, R::Void},
        {"fetchBannerAd", {}, R::Void},
        {"fetchInterAd", {}, R::Void},
        {"fetchRewardAd", {}, R::Void},
        {"isShowBannerAd", {T::Boolean}, R::Void},
        {"isShowNativeAd", {T::Boolean, T::String}, R::Void},
        {"showBannerAd", {T::Int}, R::Void},
        {"showBannerAd", {T::Int, T::Int}, R::Void},
        {"showInterAd", {}, R::Void},
        {"showRewardAd", {}, R::Void},
        {"fetchInterAd", {T::String, T::String, T::String}, R::Void},
        {"showInterAd", {T::String, T::String}, R::Void},
        {"setLoginListener", {}, R::Void},
        {"login", {T::Int, T::String, T::Int, T::Int, T::Int}, R::Void},
        {"signUp", {T::Int, T::String, T::Int, T::Int, T::Int}, R::Void},
        {"roleLogin",
         {T::Int, T::String, T::String, T::Int, T::Int, T::Int, T::Int, T::Int, T::Int, T::Int, T::String, T::Int},
         R::Void},
        {"roleLogout", {T::Int, T::String, T::Int, T::Int, T::Int}, R::Void},
        {"roleRegister",
         {T::Int, T::String, T::String, T::Int, T::Int, T::Int, T::Int, T::Int, T::Int, T::Int, T::String, T::Int},
         R::Void},
        {"showLogin", {}, R::Void},
        {"logout", {}, R::Void},
        {"setPayListener", {}, R::Void},
        {"payRequest",
         {T::Int, T::String, T::Int, T::Int, T::Int, T::String, T::Int, T::String, T::String, T::String, T::Int},
         R::Boolean},
        {"initPay", {T::Int, T::String, T::Int, T::String, T::String}, R::Void},
        {"launchPay",
         {T::String, T::String, T::String, T::Int, T::String, T::Int, T::String, T::String, T::String, T::Int, T::Int,
          T::String},
         R::Void},
        {"launchPay",
         {T::String, T::String, T::String, T::Int, T::String, T::Int, T::String, T::String, T::String, T::Int, T::Int,
          T::Int, T::String, T::String},
         R::Void},
        {"paySuccess",
         {T::Int, T::String, T::Int, T::Int, T::Int, T::String, T::Int, T::String, T::String, T::String, T::Int},
         R::Void},
        {"payFail",
         {T::Int, T::String, T::Int, T::Int, T::Int, T::String, T::Int, T::String, T::String, T::String, T::Int},
         R::Void},
        {"payCancel",
         {T::Int, T::String, T::Int, T::Int, T::Int, T::String, T::Int, T::String, T::String, T::String, T::Int},
         R::Void},
        {"toPay",
         {T::String, T::String, T::String, T::Int, T::String, T::Int, T::String, T::String, T::String, T::Int, T::Int,
          T::Int, T::String},
         R::Void},
        {"setOnShareListener", {}, R::Void},
        {"goToWeb", {T::String, T::Int}, R::Void},
        {"startGravitySensor", {}, R::Void},
        {"startGyroscopeSensor", {}, R::Void},
        {"setSensorListener", {}, R::Void},
        {"initMap", {}, R::Void},
        {"showFloatView", {}, R::Void},
        {"hiddenFloatView", {}, R::Void},
        {"getConfigKeys", {}, R::String},
        {"eventBus", {T::String}, R::Void},
        {"googleShare", {T::String, T::String, T::String}, R::Void},
        {"facebookShare", {T::String, T::String}, R::Void},
        {"facebookShare", {T::String}, R::Void},
        {"twitterShare", {T::String, T::String, T::String}, R::Void},
        {"stepStart", {T::Int, T::String, T::Int}, R::Void},
        {"stepEnd", {T::Int, T::String, T::Int}, R::Void},
        {"accountAuthToGameTime", {}, R::Void},
        {"taskStart", {T::Int, T::String, T::Int, T::Int, T::Int}, R::Void},
        {"taskProcessing", {T::Int, T::String, T::Int, T::Int, T::Int, T::Int}, R::Void},
        {"taskFinish", {T::Int, T::String, T::Int, T::Int, T::Int}, R::Void},
        {"alterCurrency",
         {T::Int, T::String, T::String, T::Int, T::String, T::Int, T::Int, T::Int, T::Int, T::Int, T::String, T::Int,
          T::String},
         R::Void},
        {"setLoaderListener", {}, R::Void},
        {"getPhoneNotchInfo", {}, R::String},
        {"getPhoneMessages", {}, R::String},
        {"postCrashLog", {T::String}, R::Void},
        {"postErrorLog", {T::String}, R::Void},
        {"operateFinal", {T::Int, T::String}, R::Void},
        {"customizeEvent", {T::Int, T::String}, R::Void},
        {"customizeEvent", {T::Int}, R::Void},
        {"getFriendList", {}, R::Void},
        {"logCompletedTutorialEvent", {T::String, T::Boolean}, R::Void},
        {"logPurchasedEvent", {T::String, T::Int, T::String, T::String, T::String, T::Double}, R::Void},
        {"logAchievedLevelEvent", {T::String}, R::Void},
        {"logJoinGroupEvent", {T::String, T::String, T::String}, R::Void},
        {"logCreateGroupEvent", {T::String, T::String, T::String, T::String}, R::Void},
        {"restartApp", {}, R::Void},
        {"startVibrate", {T::Long}, R::Void},
        {"startLocation",
         {T::Int, T::Boolean, T::Int, T::Int, T::Boolean, T::Boolean, T::Boolean, T::Int, T::Boolean, T::Boolean,
          T::Boolean, T::Int},
         R::Void},
        {"stopLocation", {}, R::Void},
        {"getCaptureCompleted", {T::String}, R::Void},
        {"jumpPhotoAlbum", {}, R::Void},
        {"jumpPhotoAlbum", {T::Int, T::Int}, R::Void},
        {"jumpPhotoAlbum", {T::Boolean, T::Int}, R::Void},
        {"jumpPhotoAlbum", {T::Int, T::Int, T::Int, T::Int, T::Int, T::Int}, R::Void},
        {"jumpPhotoAlbum", {T::Boolean, T::Int, T::Int, T::Int, T::Int, T::Int}, R::Void},
        {"setPhotoAlbumListener", {}, R::Void},
        {"initPush", {}, R::Void},
        {"setPushListener", {}, R::Void},
        {"getEnginePlayerViewHeight", {}, R::Int},
        {"getEnginePlayerViewWidth", {}, R::Int},
        {"setEnginePlayerViewHeight", {T::Int}, R::Void},
        {"setEnginePlayerViewWidth", {T::Int}, R::Void},
        {"checkCanLogout", {}, R::Boolean},
        {"initAliyunParameter", {T::String, T::String, T::String}, R::Void},
        {"sendAliyun", {T::String, T::String, T::String, T::String, T::String}, R::Void},
        {"getHotUpdateConfig", {T::Int}, R::Void},
        {"isSupportPushVerify", {}, R::Boolean},
        {"isRealNameVerifyUseCache", {}, R::Void},
        {"isRealNameVerify", {}, R::Void},
        {"startVerifyActivity", {}, R::Void},
        {"supportCustomWindow", {}, R::Boolean},
        {"idCardVerification", {T::String, T::String}, R::Void},
        {"isShowIDCardView", {}, R::Boolean},
        {"showIDCardView", {}, R::Void},
        {"goToWebDialog", {T::String, T::Int}, R::Void},
        {"setFloatViewLocation", {T::Int}, R::Void},
        {"showTipView", {}, R::Void},
        {"murvoAddEvent",
         {T::String, T::String, T::String, T::String, T::Long, T::Long, T::String, T::Long, T::String, T::Boolean},
         R::Void},
        {"murvoAddEventPoint",
         {T::String, T::String, T::String, T::String, T::String, T::String, T::String, T::String, T::String,
          T::Boolean},
         R::Void},
        {"setRemainingTimeListener", {}, R::Void},
        {"showRemainTimeView", {T::Int}, R::Void},
        {"setLogFileEnable", {T::Boolean, T::Int}, R::Void},
        {"setRealNameSuccessListener", {}, R::Void},
        {"showPrivacyAgreement", {T::String}, R::Void},
        {"setPermissionsManagement", {}, R::Void},
        {"cancelAccountData", {}, R::Void},
        {"getABTestVersion", {}, R::Void},
        {"share", {T::Int, T::String, T::String, T::String, T::String, T::String, T::String, T::String}, R::Void},
        {"requestPermission", {T::String}, R::Void},
        {"checkPermissionGranted", {T::String}, R::String},
        {"oppoLeisure", {}, R::Void},
        {"appflyerCustomEvent", {T::String, T::String}, R::Void},
        {"firebaseAnalyticsCustomEvent", {T::String, T::String}, R::Void},
        {"facebookCustomEvent", {T::String, T::String}, R::Void},
        {"getMurvoMessage", {}, R::String},
        {"adCustomizeEvent", {T::Int}, R::Void},
        {"adCustomizeEvent", {T::Int, T::String}, R::Void},
    };
    return forms;
}

// A message waiting to be sent. It goes out when both conditions hold: the unscaled clock has
// reached due, and the frame counter has passed frame, the one it was queued in.
struct Answer {
    double due;
    int frame;
    // The receiver's method that is given text, such as adStatus.
    std::string method;
    std::string text;
};

// Shared by the bridge calls, the frame hook and the public methods; the mutex guards the other
// two members. It is not recursive, so AnswerLater, settings() and the like must not be called
// while it is held.
struct State {
    std::mutex mutex;
    // Empty until the first settings() or SetSettings, and again after a static reset.
    std::optional<EngineCallStandInSettings> settings;
    std::vector<Answer> pending;
};

// A function-local static exists from its first use on, so code running during static
// initialisation can reach it in any order.
State& state() {
    static State s;
    return s;
}

// Goes back to the starting state: the next settings() loads from the resources again, and answers
// still queued are never sent.
StaticReset reset_{"engine::android::EngineCallStandIn", [] {
                       State& s = state();
                       std::lock_guard lock(s.mutex);
                       s.settings.reset();
                       s.pending.clear();
                   }};

// Queues a message for the receiver. The current frame number is kept with it, so even a delay of
// 0 gives an answer no sooner than the next frame, after the Java call has returned. The text is
// finished at this point; later changes of the settings do not alter it.
void AnswerLater(float delay, std::string method, std::string text) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.pending.push_back({Time::unscaledTimeAsDouble() + delay, Time::frameCount(), std::move(method), std::move(text)});
}

// Called by the frame hook. Due answers are first moved out of the queue under the lock and then
// sent without it.
void DeliverDue() {
    std::vector<Answer> due;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (s.pending.empty()) return;
        const double now = Time::unscaledTimeAsDouble();
        const int frame = Time::frameCount();
        // With now at 10.0 and frame at 50, an answer queued in frame 49 and due at 9.9 goes out;
        // one queued in frame 50 waits whatever its due time, and one due at 10.5 stays. Answers
        // that leave in the same pass are sent in the order they were queued, not by due time.
        std::erase_if(s.pending, [&](Answer& a) {
            if (a.frame >= frame || a.due > now) return false;
            due.push_back(std::move(a));
            return true;
        });
    }
    // The lock must be released by now: a receiver may call the bridge again, and that takes the
    // same mutex. Answers queued by such a call carry this frame's number and so wait for a later
    // frame.
    for (const Answer& a : due) Messages::Send(S::Receiver, a.method, a.text);
}

// Gives the string argument at i, or an empty text when there are fewer arguments or that one is
// not a string. This lets all overloads of a method share one branch in Act.
std::string TextAt(const JavaArgs& a, std::size_t i) {
    if (i >= a.size()) return {};
    const auto* s = std::get_if<std::string>(&a[i]);
    return s ? *s : std::string();
}

// Adds the text as one record. Binary mode keeps the line end a single byte also where text mode
// would write two, and the file is closed again on return, so nothing stays buffered between
// calls.
void Append(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text << '\n';
}

// [SECTION] Answers

// The account the stand-in logs in with, made once per data folder.
Json Account() {
    const std::string path = Application::persistentDataPath() + "/" + S::AccountFileName;
    {
        std::ifstream in(path);
        if (in) {
            // With exceptions off, broken text gives a discarded value, which is not an object. A
            // damaged file, or one lacking either id, thus falls through and is replaced by a new
            // account.
            Json j = Json::parse(in, nullptr, false);
            if (j.is_object() && j.contains("open_id") && j.contains("user_id")) return j;
        }
    }
    // One new id serves both fields: its first 16 characters follow the prefix in open_id, which
    // makes 18, and the rest become user_id.
    std::string id = Guid::NewGuid().ToString("N");
    Json j = {{"open_id", "qy" + id.substr(0, 16)}, {"user_id", id.substr(16)}};
    // The folder may not exist yet, and ofstream creates none. The error_code form keeps a failure
    // from throwing; the account is returned even if it could not be stored.
    std::error_code ec;
    std::filesystem::create_directories(Application::persistentDataPath(), ec);
    std::ofstream(path, std::ios::trunc) << j.dump();
    return j;
}

// The text getConfigKeys returns from the call itself, not by a later message. The JSON type is
// the ordered one, so the keys stay in the order written here.
std::string ConfigKeys() {
    const auto& c = S::settings();
    Json j = {{"app_id", c.appId},         {"app_key", c.appKey},       {"platform_id", c.platformId},
              {"store_name", c.storeName}, {"channel_id", c.channelId}, {"distributor_id", c.distributorId}};
    return j.dump();
}

// What the answers need to know of one kind of ad: number is its ad_type in AdConfig, name its
// ad_type in Status, and id the position used when a call names none.
struct Kind {
    int number;
    const char* name;
    std::string id;
    std::string channelAd;
};

// Made afresh from the settings at each call, so a SetSettings shows in the next answer.
std::vector<Kind> Kinds() {
    const auto& c = S::settings();
    return {{1, "reward", c.rewardPositionId, c.rewardChannelAd},
            {2, "banner", c.bannerPositionId, c.bannerChannelAd},
            {3, "interstitial", c.interstitialPositionId, c.interstitialChannelAd}};
}

// Text of load_ad_config_success: one data entry with a time window around now and the positions,
// then priorities and intervals by kind. With windowBeforeSeconds 60 and windowAfterSeconds 3600,
// a call at time 1000 gives a window from 940 to 4600.
std::string AdConfig() {
    const auto& c = S::settings();
    const std::int64_t now = DateTime::UtcNow().ToUnixTimeSeconds();
    Json positions = Json::object();
    Json priorities = Json::array();
    Json intervals = Json::array();
    const std::string sub = std::to_string(c.subType);
    for (const Kind& k : Kinds()) {
        // Keyed by position id, so the ids must differ: of two kinds with the same id only the
        // later would keep its entry. ad_type and sub_type are strings here but numbers in the
        // priorities below.
        positions[k.id] = {{"ad_type", std::to_string(k.number)}, {"channel_ad", k.channelAd}, {"sub_type", sub}};
        priorities.push_back(
            {{"ad_type", k.number}, {"priority", Json::array({{{"sort", c.sort}, {"sub_type", c.subType}}})}});
        intervals.push_back({{"ad_position", k.id}, {"interval", std::to_string(c.interval)}});
    }
    Json data = Json::array();
    // ad_position holds the positions object as JSON text inside a string, so its reader has to
    // parse a second time.
    data.push_back({{"start_time", now - c.windowBeforeSeconds},
                    {"end_time", now + c.windowAfterSeconds},
                    {"ad_position", positions.dump()}});
    Json j = {{"code", 0},
              {"message", "success"},
              {"data", data},
              {"priority_configs", priorities},
              {"interval_configs", intervals}};
    return j.dump();
}

// Text of one adStatus message. is_complete and ad_view_config appear only when asked for; both
// are strings, the second holding JSON text of its own with the banner's size.
std::string Status(const char* state, const char* kind, const std::string& positionId, bool complete = false,
                   bool withView = false) {
    const auto& c = S::settings();
    Json j = {{"ad_status", state}, {"ad_type", kind}, {"sub_type", std::to_string(c.subType)}};
    if (complete) j["is_complete"] = "true";
    if (withView) j["ad_view_config"] = Json{{"width", c.bannerWidth}, {"height", c.bannerHeight}}.dump();
    j["ad_position_id"] = positionId;
    return j.dump();
}

// The configured position of a kind, or an empty text for a name that Kinds does not have.
std::string DefaultPosition(const char* kind) {
    for (const Kind& k : Kinds()) {
        // Through string_view the characters are compared; two plain pointers would compare by
        // address.
        if (std::string_view(k.name) == kind) return k.id;
    }
    return {};
}

// Reports a fetch as successful after fetchDelay. fetchRewardAd without arguments, for example,
// comes here with an empty id and is answered with rewardPositionId.
void Fetched(const char* kind, std::string positionId) {
    if (positionId.empty()) positionId = DefaultPosition(kind);
    AnswerLater(S::settings().fetchDelay, "adStatus", Status("adFetchSuccess", kind, positionId));
}

// Reports an ad as shown. A reward or interstitial ad then also closes by itself, marked complete;
// a banner stays open, and its success message carries the view size instead.
void Shown(const char* kind, std::string positionId) {
    const auto& c = S::settings();
    if (positionId.empty()) positionId = DefaultPosition(kind);
    const bool banner = std::string_view(kind) == "banner";
    AnswerLater(c.showDelay, "adStatus", Status("adShowSuccess", kind, positionId, false, banner));
    // Both delays count from the call: with showDelay 1 and closeDelay 3, the close is due 2 after
    // the success. closeDelay must not be below showDelay, or the close could arrive first; when
    // they are equal, queue order keeps the success ahead.
    if (!banner) AnswerLater(c.closeDelay, "adStatus", Status("adClose", kind, positionId, true));
}

// The result of a call for which Act sets none: false, 0 or an empty string, and a default
// JavaValue for void.
JavaValue Default(R result) {
    switch (result) {
        case R::Boolean:
            return JavaValue{false};
        case R::Int:
            return JavaValue{std::int32_t{0}};
        case R::String:
            return JavaValue{std::string()};
        case R::Void:
            break;
    }
    return {};
}

// What a method does beyond answering its default; false when nothing.
bool Act(std::string_view m, const JavaArgs& a, JavaValue& result) {
    // Fetched before any branch, so the first bridge call of any kind loads the settings.
    const auto& c = S::settings();
    if (m == "showLogin") {
        AnswerLater(c.loginDelay, "loginSuccess", Account().dump());
    } else if (m == "getConfigKeys") {
        // The one branch that sets result; the others leave the default and act through a later
        // message or a file.
        result = ConfigKeys();
    } else if (m == "initAd") {
        AnswerLater(c.configDelay, "load_ad_config_success", AdConfig());
    } else if (m == "fetchRewardAd") {
        Fetched("reward", TextAt(a, 0));
    } else if (m == "fetchBannerAd") {
        Fetched("banner", TextAt(a, 0));
    } else if (m == "fetchInterAd") {
        Fetched("interstitial", TextAt(a, 0));
    } else if (m == "showRewardAd") {
        Shown("reward", TextAt(a, 0));
    } else if (m == "showInterAd") {
        Shown("interstitial", TextAt(a, 0));
    } else if (m == "showBannerAd") {
        // The position comes last, in the overloads that have one: (5, "p") and (5, 0, "p") both
        // give "p". (5, 0) ends in an int, for which TextAt gives an empty text, and (5) is too
        // short to hold a position; both end up with the default banner position.
        Shown("banner", a.size() >= 2 ? TextAt(a, a.size() - 1) : std::string());
    } else if (m == "cancelAccountData") {
        AnswerLater(c.answerDelay, "cancelAccountDataCallback", Json{{"code", 0}}.dump());
    } else if (m == "sendAliyun") {
        // Of the five strings, the last is the one that goes to the file.
        Append(S::cloudLogPath(), TextAt(a, 4));
    } else if (m == "postErrorLog") {
        Append(S::errorLogPath(), TextAt(a, 0));
    } else {
        return false;
    }
    return true;
}

// Gives each row of the table a method with the same body: record the call, take the default for
// the result type, let Act replace it or add effects.
JavaObjectDefinition BridgeDefinition() {
    JavaObjectDefinition d(S::ClassName);
    for (const MethodForm& f : Forms()) {
        const std::string name = f.name;
        const R result = f.result;
        // name and result are captured by value because these loop variables are gone by the time
        // a call comes in.
        d.Method(name, f.parameters, [name, result](const JavaArgs& args) {
            // The credentials stay out of the call log.
            JavaCallLog::Record(S::ClassName, name, name == "initAliyunParameter" ? JavaArgs{} : args);
            JavaValue out = Default(result);
            Act(name, args, out);
            return out;
        });
    }
    return d;
}

// Initialising this constant runs the registration, so no other code has to call it.
[[maybe_unused]] const bool registered_ = [] {
    // One bridge object for the process, as the SDK keeps one.
    auto bridge = std::make_shared<JavaObject>(std::make_shared<const JavaObjectDefinition>(BridgeDefinition()));
    JavaRegistry::AddBuiltIn(
        JavaClassDefinition(S::ClassName).StaticField(S::InstanceField, JavaValue{JavaObjectRef(bridge)}));
    // Adds the delivery to each engine created from here on; without the hook, answers would be
    // queued but not sent.
    Engine::AddCreationHook([](Engine& e) { e.AddFrameHook(FramePhase::Input, [] { DeliverDue(); }); });
    return true;
}();

}  // namespace

// The settings in force: those given to SetSettings, or else a copy of the ones in the resources,
// made at first use and kept until replaced or reset.
const EngineCallStandInSettings& EngineCallStandIn::settings() {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.settings) return *s.settings;
    }
    // Loaded without holding the lock. Another thread may have put settings in meanwhile, so they
    // are checked again below and the ones already there win.
    const EngineCallStandInSettings& loaded = Resources::LoadSettings<EngineCallStandInSettings>();
    std::lock_guard lock(s.mutex);
    if (!s.settings) s.settings = loaded;
    return *s.settings;
}

// Applies to calls made from now on; answers already queued keep their text and due time. Called
// before the first use, it also makes the load from the resources unnecessary.
void EngineCallStandIn::SetSettings(EngineCallStandInSettings settings) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.settings = std::move(settings);
}

// Both logs lie in the same folder as the account file; sendAliyun appends to this one and
// postErrorLog to the next.
std::string EngineCallStandIn::cloudLogPath() { return Application::persistentDataPath() + "/" + CloudLogFileName; }
std::string EngineCallStandIn::errorLogPath() { return Application::persistentDataPath() + "/" + ErrorLogFileName; }

// Counts the answers DeliverDue has not yet taken. A batch leaves the queue before it is sent, so
// a receiver asking from inside its message does not find that message counted.
int EngineCallStandIn::PendingAnswers() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.pending.size());
}

}  // namespace engine::android
