#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "../PublisherTestSupport.h"
#include "platform/core/Messages.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "platform/time/TimeSpan.h"
#include "publisher/plugin/QuelbyBigQueryTracker.h"
#include "publisher/plugin/QuelbyPlugin.h"
#include "publisher/plugin/QuelbySDKEvent.h"
#include "publisher/plugin/QuelbySDKInit.h"
#include "publisher/plugin/QuelbySDKPay.h"
#include "publisher/plugin/QuelbySDKUtil.h"
#include "publisher/sdk/QYSDK.h"

namespace publishertest {
namespace {

using engine::PlayerPrefs;

class QuelbySDKEventTest : public PublisherTest {
protected:
    // Must be called first in each test, since the manager pointers are null until then. The app
    // id is a parameter so that a test can begin with a configuration that cannot be read.
    void Start(const std::string& appId = "12") {
        // An accepted cloud-log endpoint unless the test wrote its own.
        const std::string settings = dataDir() + "/" + QuelbyCloudLogSettings::kFileName;
        // Writes only if the file is absent, so a test can put its own there before Start. The
        // temporary stream closes at the end of the statement, so the content is on disk before
        // the managers are created.
        if (!std::ifstream(settings)) std::ofstream(settings) << R"({"Endpoint": "https://logs.example.test"})";
        engine::android::EngineCallStandInSettings s;
        s.loginDelay = s.answerDelay = 0;
        s.appId = appId;
        engine::android::EngineCallStandIn::SetSettings(s);
        // Comes after the settings, so that the managers start with this app id and these delays.
        QuelbyPlugin::Instance();
        events = QuelbyMoveBehaviourSingleton<QuelbySDKEvent>::Instance();
        util = QuelbyMoveBehaviourSingleton<QuelbySDKUtil>::Instance();
    }
    // The message is handled within the call, so tests can check its effects without running a
    // frame.
    static void Login() { engine::SendMessage("QYSdk", "loginSuccess", R"({"open_id":"o1","user_id":"u1"})"); }

    QuelbySDKEvent* events = nullptr;
    QuelbySDKUtil* util = nullptr;
};

// An event sent too early is neither sent nor recorded as a first run, and the channel reads as
// normal while no configuration has been loaded.
TEST_F(QuelbySDKEventTest, EventsBeforeTheFirstLoginAreDropped) {
    Start();
    events->QYSendEvent("early", {});
    EXPECT_TRUE(Calls("sendAliyun").empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("QYFirstRun"));
    EXPECT_EQ(util->MChannel(), MC::M_normal);
}

TEST_F(QuelbySDKEventTest, MatchFinishRecordByteForByte) {
    Start();
    Login();
    events->QYSendEvent("match_finish", {{"distance", "120"}});
    auto calls = Calls("sendAliyun");
    ASSERT_EQ(calls.size(), 1u);
    const auto& a = calls[0].args;
    EXPECT_EQ(a[0], engine::android::JavaValue(std::string("")));  // no project set here
    EXPECT_EQ(a[1], engine::android::JavaValue(std::string("app-12")));
    EXPECT_EQ(a[2], engine::android::JavaValue(std::string("match_finish")));
    EXPECT_EQ(a[3], engine::android::JavaValue(std::string("app-12")));
    // Compared as a whole, so key order, two-space indents and number or string types all count:
    // app_id is the number 12 although it was configured as text. log_data is a second JSON
    // document held as a string, hence the escaped line breaks. Date and time are noon on 15
    // January 2026, the same moment as regtime, with no zero padding in the month.
    const std::string expected = R"({
  "app_id": 12,
  "distributor_id": 1,
  "platform_id": 1,
  "channel_id": 1,
  "event_id": 0,
  "event_date": "1-15-2026",
  "event_time": "1-15-2026 12:00:00 PM",
  "open_id": "o1",
  "server_id": "",
  "role_id": "",
  "role_name": "",
  "role_level": 0,
  "log_data": "{\n  \"evnet_id\": \"match_finish\",\n  \"regtime\": \"1768478400\",\n  \"app_version\": null,\n  \"distance\": \"120\"\n}",
  "is_test": 0
})";
    EXPECT_EQ(std::get<std::string>(a[4]), expected);
    // The next event carries only its own parameters.
    events->QYSendEvent("retention", std::map<std::string, std::string>{});
    // The log was not cleared, so index 1 is this second event.
    EXPECT_EQ(std::get<std::string>(Calls("sendAliyun")[1].args[4]).find("distance"), std::string::npos);
}

TEST_F(QuelbySDKEventTest, FirstRunIsStoredOncePerInstallation) {
    Start();
    Login();
    EXPECT_EQ(PlayerPrefs::GetInt("QYFirstRun"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("QYFirstRunTime"), "1768478400");
    // An hour later a rewritten value would be 1768482000, so the unchanged one shows that the
    // second login only read what was stored.
    engine::Clock::Advance(engine::TimeSpan::FromHours(1));
    Login();
    EXPECT_EQ(PlayerPrefs::GetString("QYFirstRunTime"), "1768478400");
    EXPECT_EQ(events->QYFirstRun, "1768478400");
}

// A login with an unusable app id must not count as the one-time set-up: the manager stays not
// ready and tries again, so a later login with good values brings it up in the same session.
TEST_F(QuelbySDKEventTest, AnUnreadableConfigurationIsReadAgainAtTheNextLogin) {
    Start("not a number");
    Login();
    EXPECT_FALSE(events->ReadyToSend);
    EXPECT_FALSE(PlayerPrefs::HasKey("QYFirstRun"));
    // Copies the settings in use and changes two fields, so the delays from Start stay as they
    // are.
    engine::android::EngineCallStandInSettings s = engine::android::EngineCallStandIn::settings();
    s.appId = "12";
    s.platformId = "6";
    engine::android::EngineCallStandIn::SetSettings(s);
    Login();
    EXPECT_TRUE(events->ReadyToSend);
    EXPECT_EQ(util->AppKeyValue, "app-12");
    EXPECT_EQ(util->MChannel(), MC::M_oppo);
    // The request goes out because the new platform id selected the oppo channel; on other
    // channels it is dropped.
    util->OppoLeisure();
    EXPECT_EQ(Calls("oppoLeisure").size(), 1u);
}

TEST_F(QuelbySDKEventTest, CloudLogEndpointsMustBeHttps) {
    // Written before Start, which then leaves the file as it is.
    std::ofstream(dataDir() + "/" + QuelbyCloudLogSettings::kFileName)
        << R"({"Endpoint": "http://logs.example.test", "AccessKeyId": "k", "AccessKeySecret": "s"})";
    Start();
    Login();
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "the cloud-log endpoint must be an https URL"));
    EXPECT_TRUE(Calls("initAliyunParameter").empty());
    // Records carry the player's id: none goes out either.
    events->QYSendEvent("match_finish", {{"distance", "120"}});
    // Being logged in is not enough to send: a refused endpoint stops the records as well as the
    // set-up call.
    EXPECT_TRUE(Calls("sendAliyun").empty());
    // Without any endpoint the cloud log is simply not set up.
    EXPECT_EQ(QuelbyCloudLogSettings{}.Endpoint, "");
}

TEST_F(QuelbySDKEventTest, UtilityRequestsAndTheExitWindow) {
    Start();
    util->ShowPrivacyAgreement("eula");
    util->OpenSetPermissionsManagement();
    util->OppoLeisure();  // not the oppo channel: nothing
    EXPECT_EQ(Calls("showPrivacyAgreement").size(), 1u);
    EXPECT_EQ(Calls("setPermissionsManagement").size(), 1u);
    EXPECT_TRUE(Calls("oppoLeisure").empty());
    std::optional<bool> deleted;
    util->CancelAccountData([&](bool ok) { deleted = ok; });
    engine->RunFrames(1);
    EXPECT_EQ(deleted, true);
    engine::SendMessage("QYSdk", "isExitWindow", "");
    EXPECT_TRUE(engine->quitRequested());
}

// The builder collects fields and sends them with the number given to Add; no login is needed.
// CreateBuilder joins group and event into EventID, and all fields arrive as text, rts being the
// clock's seconds times 1000.
TEST_F(QuelbySDKEventTest, TrackerBuildsStampsAndSendsNumberedEvents) {
    Start();
    QuelbyBigQueryTracker* tracker = events->QYEvent();
    ASSERT_NE(tracker, nullptr);
    auto builder = tracker->CreateBuilder("g", "e");
    EXPECT_EQ(tracker->EventID, "g-e");
    builder->SetOnDemand(true).SetP3(7);
    EXPECT_TRUE(builder->Add(42));
    auto calls = Calls("customizeEvent");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], engine::android::JavaValue(std::int32_t{42}));
    auto data = QYJsonNode::Parse(std::get<std::string>(calls[0].args[1]));
    ASSERT_TRUE(data);
    EXPECT_EQ((*data)["gid"].Value(), "g");
    EXPECT_EQ((*data)["oDE"].Value(), "false");
    EXPECT_EQ((*data)["p3"].Value(), "7");
    EXPECT_EQ((*data)["usid"].Value(), "-1");
    EXPECT_EQ((*data)["rts"].Value(), "1768478400000");
    // A group of only blanks is refused like an empty one would be in AddEvent's text below; both
    // throw before anything is sent.
    EXPECT_THROW(tracker->CreateBuilder(" ", "e"), std::invalid_argument);
    EXPECT_THROW(tracker->AddEvent(1, ""), std::invalid_argument);
    // Disabling outranks enabling all groups: the group reads as inactive and an existing builder
    // sends nothing more, so the call count stays at 1.
    tracker->SetIsDisabled(true);
    tracker->SetEnableAllGroups(true);
    EXPECT_FALSE(tracker->IsGroupActive("g"));
    builder->Add(43);
    EXPECT_EQ(Calls("customizeEvent").size(), 1u);
}

TEST_F(QuelbySDKEventTest, PaymentsAnswerOnceAndTimeOutAsCancelled) {
    Start();
    Login();
    auto* pay = QuelbyMoveBehaviourSingleton<QuelbySDKPay>::Instance();
    std::vector<std::pair<QYADPayEnum, std::string>> got;
    auto record = [&](QYADPayEnum r, const std::string& id) { got.emplace_back(r, id); };
    pay->OnPay("gems_1", 6, record);
    auto calls = Calls("toPay");
    ASSERT_EQ(calls.size(), 1u);
    // The third part of the order number is the test clock's time in seconds, so the text is
    // predictable only while the clock stands at its starting value.
    EXPECT_EQ(calls[0].args[1], engine::android::JavaValue(std::string("10001-1-1768478400-1")));
    EXPECT_EQ(calls[0].args[12], engine::android::JavaValue(std::string("gems_1")));  // no local goods name
    engine->RunFrames(60);
    engine::SendMessage("QYSdk", "paySuccess", R"({"iap_id":"gems_1"})");
    // More frames than the second payment below needs to time out. A single result shows that the
    // success ended the wait for gems_1 and no cancel follows it.
    engine->RunFrames(240);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, QYADPayEnum::Success);
    pay->OnPay("gems_2", 6, record);
    // No answer is sent this time, so the wait runs out and the callback gets Cancel with the id
    // of the product that was asked for.
    engine->RunFrames(181);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], std::make_pair(QYADPayEnum::Cancel, std::string("gems_2")));
}

}  // namespace
}  // namespace publishertest
