/*
 * Tests the advert manager, which turns the SDK's configuration reply into positions, hands them
 * to the logic of their kind and starts fetching. Replies are either passed to its methods
 * directly or sent as messages to the "QYSdk" object, the route by which the SDK's answers arrive.
 * The last test covers two smaller parsers, for the channel configuration and the account deletion
 * answer.
 */
#include <gtest/gtest.h>

#include "../PublisherTestSupport.h"
#include "platform/core/Messages.h"
#include "publisher/ad/QuelbyADBannerLogic.h"
#include "publisher/ad/QuelbyADInterstitialLogic.h"
#include "publisher/ad/QuelbyADRewardLogic.h"
#include "publisher/ad/QuelbySDKAD.h"
#include "publisher/plugin/QuelbyConfigData.h"
#include "publisher/sdk/QYSDK.h"

namespace publishertest {
namespace {

// Configurations around the test world's now (1768478400).
std::string Config(const std::string& message, const std::string& window, const std::string& positions,
                   const std::string& rest = R"(,"priority_configs":[],"interval_configs":[])") {
    // Message, window and rest go in as raw JSON, but positions goes inside a quoted string. Its
    // own quotes must therefore already be escaped, as in kTwo, because the manager parses that
    // string as a second document.
    return R"({"code":0,"message":")" + message + R"(","data":[{)" + window + R"(,"ad_position":")" + positions +
           "\"}]" + rest + "}";
}
// The test world's now lies inside this window, 78400 s after its start and 21600 s before its
// end.
const std::string kNow = R"("start_time":1768400000,"end_time":1768500000)";
// Three positions, one each of ad_type 1, 2 and 4. The first goes to the reward logic and the
// second to the banner logic; the third stays in the manager's own list.
const std::string kTwo =
    R"({\"r1\":{\"ad_type\":\"1\",\"channel_ad\":\"c\",\"sub_type\":\"1\"},\"b1\":{\"ad_type\":\"2\",\"channel_ad\":\"c\",\"sub_type\":\"1\"},\"n1\":{\"ad_type\":\"4\",\"channel_ad\":\"c\",\"sub_type\":\"1\"}})";

class QuelbySDKADTest : public PublisherTest {
protected:
    void SetUp() override {
        PublisherTest::SetUp();
        engine::android::EngineCallStandInSettings s;
        s.fetchDelay = s.configDelay = 1e6f;  // the tests answer here
        engine::android::EngineCallStandIn::SetSettings(s);
        QYSDK::Init();
        ad = QuelbyMoveBehaviourSingleton<QuelbySDKAD>::Instance();
    }
    QuelbySDKAD* ad = nullptr;
};

// Each text breaks one check: syntax, the exact lower-case word success, at least one data entry,
// and a list where a list is expected. A list that is absent altogether is accepted, unlike one of
// the wrong type.
TEST_F(QuelbySDKADTest, LoadsThatFailTheirChecks) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", "{"},
        {"other case", Config("Success", kNow, kTwo)},
        {"empty data", R"({"message":"success","data":[]})"},
        {"priorities not a list", Config("success", kNow, kTwo, R"(,"priority_configs":{})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ad->LoadAdSuccessParse(c.text));
    }
    EXPECT_TRUE(ad->LoadAdSuccessParse(Config("success", kNow, kTwo, "")));  // lists missing: empty
}

TEST_F(QuelbySDKADTest, PositionsGetTheirWindowPriorityAndInterval) {
    // A window of 0 to 0 does not contain now. The reply still parses as good but yields no
    // positions, so a true result does not mean there are adverts.
    EXPECT_TRUE(ad->LoadAdSuccessParse(Config("success", R"("start_time":0,"end_time":0)", kTwo)));
    EXPECT_TRUE(ad->QuelbyADPositions.empty());
    // Both lists name the same target twice, and the values used below, 3 and 90, come from the
    // later entry of each pair.
    const std::string rest =
        R"(,"priority_configs":[{"ad_type":1,"priority":[{"sort":5,"sub_type":1},{"sort":3,"sub_type":1}]}],)"
        R"("interval_configs":[{"ad_position":"r1","interval":"30"},{"ad_position":"r1","interval":"90"}])";
    // Unlike LoadAdSuccessParse, this also fills the logics and sets off the first fetches.
    ad->OnLoadAdSuccess(Config("success", kNow, kTwo, rest));
    EXPECT_TRUE(ad->Sucess());
    ASSERT_EQ(ad->QuelbyADPositions.size(), 3u);  // the native one too
    auto* reward = QuelbyMoveBehaviourSingleton<QuelbyADRewardLogic>::Instance();
    auto* banner = QuelbyMoveBehaviourSingleton<QuelbyADBannerLogic>::Instance();
    ASSERT_EQ(reward->QuelbyADPositions.size(), 1u);
    EXPECT_EQ(reward->QuelbyADPositions[0]->Sort(), 3);
    EXPECT_EQ(reward->QuelbyADPositions[0]->Interval(), 90);
    ASSERT_EQ(banner->QuelbyADPositions.size(), 1u);
    // No priority entry matches b1, so it gets the largest int and sorts behind all positions with
    // a smaller value; its interval falls back to 60.
    EXPECT_EQ(banner->QuelbyADPositions[0]->Sort(), 2147483647);
    EXPECT_EQ(banner->QuelbyADPositions[0]->Interval(), 60);
    EXPECT_TRUE(QuelbyMoveBehaviourSingleton<QuelbyADInterstitialLogic>::Instance()->QuelbyADPositions.empty());
    // Fetching starts on every kind with positions.
    EXPECT_EQ(Calls("fetchRewardAd").size(), 1u);
    EXPECT_EQ(Calls("fetchBannerAd").size(), 1u);
}

TEST_F(QuelbySDKADTest, AFailedLoadIsAskedForSixTimesInAll) {
    ad->InitData();
    ad->InitData();  // once only
    EXPECT_EQ(Calls("initAd").size(), 1u);
    EXPECT_EQ(Calls("setLoginListener").size(), 0u);
    // Seven failures against one first request and at most five repeats: the last two rounds must
    // add no call. Each round runs 61 s so that the wait before a repeat can pass.
    for (int i = 0; i < 7; ++i) {
        engine::SendMessage("QYSdk", "load_ad_config_fail", "");
        engine->SetFixedStep(1.0);
        engine->RunFrames(61);
    }
    EXPECT_EQ(Calls("initAd").size(), 6u);
}

// An unknown kind, an empty text and broken JSON must all be dropped without even a warning in the
// log.
TEST_F(QuelbySDKADTest, StatusMessagesOfUnknownKindsAreIgnored) {
    ad->InitData();
    engine::SendMessage("QYSdk", "adStatus", R"({"ad_type":"video","ad_status":"adClose"})");
    engine::SendMessage("QYSdk", "adStatus", "");
    engine::SendMessage("QYSdk", "adStatus", "{");
    EXPECT_TRUE(log->messages(engine::LogType::Warning).empty());
}

TEST_F(QuelbySDKADTest, MessagesAfterTheManagerIsDestroyedReachNothing) {
    ad->InitData();
    // The ad pointer is invalid after this line. There is nothing to expect afterwards; the test
    // passes if the late messages do not touch the destroyed manager.
    engine::Object::DestroyImmediate(ad->gameObject());
    // The SDK still holds the manager's callbacks.
    engine::SendMessage("QYSdk", "adStatus", R"({"ad_type":"video","ad_status":"adClose"})");
    engine::SendMessage("QYSdk", "load_ad_config_fail", "");
    engine::SendMessage("QYSdk", "load_ad_config_success", "{}");
}

TEST_F(QuelbySDKADTest, ConfigurationChannelsAndAccountDeletion) {
    struct Case {
        const char* json;
        bool valid;
        MC channel;
    };
    const Case cases[] = {
        {R"({"platform_id":"6","app_id":"12"})", true, MC::M_oppo},
        {R"({"platform_id":"99"})", true, MC::M_normal},
        {R"({"platform_id":"normal"})", true, MC::M_normal},
        {R"({"app_id":"12"})", false, MC::M_normal},  // keeps the previous channel
    };
    // One object goes through all cases, so their order matters: the last has no platform_id, is
    // invalid and shows the channel left by the case before it.
    QuelbyConfigData data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        data.AsJson(QYJsonNode::Parse(c.json));
        EXPECT_EQ(data.IsValid, c.valid);
        EXPECT_EQ(data.MChannel, c.channel);
    }
    EXPECT_EQ(data.Dics.size(), 27u);

    struct Answer {
        const char* text;
        bool success;
    };
    for (const Answer& a : {Answer{R"({"code": "0"})", true}, Answer{R"({"code": 0})", true},
                            Answer{R"({"code": "1"})", false}, Answer{R"({"code": "ok"})", false}, Answer{"", false}}) {
        SCOPED_TRACE(a.text);
        QuelbyCancelAccountData cancel;
        // An optional tells a callback that never ran from one that answered false; unreadable and
        // empty texts must still give an answer.
        std::optional<bool> got;
        cancel.AccountDataResult = [&](bool ok) { got = ok; };
        cancel.CancelAccountDataCallback(a.text);
        EXPECT_EQ(got, a.success);
        // The callback is cleared once used, so a second SDK answer cannot run it again.
        EXPECT_FALSE(cancel.AccountDataResult);
    }
}

}  // namespace
}  // namespace publishertest
