#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/android/EngineCallStandIn.h"
#include "platform/android/JavaCallLog.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Messages.h"
#include "support/EngineTest.h"

namespace androidtest {
namespace {

using engine::android::EngineCallStandIn;
using engine::android::JavaObjectRef;

// Collects what the stand-in sends to "QYSdk".
class Inbox : public engine::Component {
public:
    std::vector<std::pair<std::string, std::string>> got;
    // method is captured as a pointer and read when a message arrives, so the text must outlive
    // the registration; the string literals passed in do.
    void Listen(const char* method) {
        engine::Messages::Register(this, method, [this, method](const std::string& t) { got.emplace_back(method, t); });
    }
};

class EngineCallStandInTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Runs first, since the object created below belongs to the engine the base fixture sets
        // up.
        EngineTest::SetUp();
        engine::android::EngineCallStandInSettings s;
        // Delays are in seconds, and at 1/60 second a frame 0.5 is 30 frames, 1 is 60 and 3 is
        // 180. For a delay of 0 the tests still run one frame before they look.
        s.loginDelay = 0.5f;
        s.fetchDelay = 1.0f;
        s.showDelay = 0.0f;
        s.closeDelay = 3.0f;
        s.configDelay = s.answerDelay = 0.0f;
        EngineCallStandIn::SetSettings(s);
        inbox = engine::GameObject::Create("QYSdk")->AddComponent<Inbox>();
        for (const char* m : {"loginSuccess", "load_ad_config_success", "adStatus", "cancelAccountDataCallback"})
            inbox->Listen(m);
        bridge = engine::android::JavaClass(EngineCallStandIn::ClassName)
                     .GetStatic<JavaObjectRef>(EngineCallStandIn::InstanceField);
    }

    // A file that cannot be opened gives an empty string, so the comparison fails rather than the
    // read.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Inbox* inbox = nullptr;
    JavaObjectRef bridge;
};

TEST_F(EngineCallStandInTest, LoginAnswersAfterItsDelayWithAnAccountKeptPerDataFolder) {
    bridge->CallMethod<void>("showLogin");
    EXPECT_TRUE(inbox->got.empty());
    engine->RunFrames(20);  // 1/3 s
    EXPECT_TRUE(inbox->got.empty());
    // 20 frames fall short of the 30 the delay takes; 40 pass it.
    engine->RunFrames(20);
    ASSERT_EQ(inbox->got.size(), 1u);
    EXPECT_EQ(inbox->got[0].first, "loginSuccess");
    auto first = nlohmann::json::parse(inbox->got[0].second);
    EXPECT_TRUE(first["open_id"].is_string() && first["user_id"].is_string());
    bridge->CallMethod<void>("showLogin");
    engine->RunFrames(40);
    ASSERT_EQ(inbox->got.size(), 2u);
    // A second login returns the same account, compared as parsed JSON so that key order does not
    // matter.
    EXPECT_EQ(nlohmann::json::parse(inbox->got[1].second), first);
}

TEST_F(EngineCallStandInTest, ConfigurationAndAdvertsAnswerInTheirForms) {
    auto keys = nlohmann::json::parse(bridge->CallMethod<std::string>("getConfigKeys"));
    for (const char* k : {"app_id", "app_key", "platform_id", "store_name", "channel_id", "distributor_id"})
        EXPECT_TRUE(keys.contains(k)) << k;
    bridge->CallMethod<void>("initAd", std::string("1"));
    engine->RunFrames(1);
    ASSERT_EQ(inbox->got.size(), 1u);
    auto config = nlohmann::json::parse(inbox->got[0].second);
    EXPECT_EQ(config["message"], "success");
    // ad_position is JSON text inside the JSON, so it has to be parsed a second time.
    auto positions = nlohmann::json::parse(config["data"][0]["ad_position"].get<std::string>());
    EXPECT_EQ(positions.size(), 3u);
    inbox->got.clear();

    bridge->CallMethod<void>("fetchRewardAd", std::string("reward_main"), std::string("ad"));
    engine->RunFrames(30);
    EXPECT_TRUE(inbox->got.empty());
    // 61 frames in all, just past the 60 of the fetch delay.
    engine->RunFrames(31);
    ASSERT_EQ(inbox->got.size(), 1u);
    EXPECT_NE(inbox->got[0].second.find("\"ad_status\":\"adFetchSuccess\""), std::string::npos);
    inbox->got.clear();
    bridge->CallMethod<void>("showRewardAd", std::string("reward_main"));
    // Enough for the show message without delay and the closing message after 180 frames, in that
    // order.
    engine->RunFrames(200);
    ASSERT_EQ(inbox->got.size(), 2u);
    EXPECT_NE(inbox->got[0].second.find("adShowSuccess"), std::string::npos);
    EXPECT_NE(inbox->got[1].second.find("\"is_complete\":\"true\""), std::string::npos);
}

TEST_F(EngineCallStandInTest, LogsGoToTheirFilesAndCredentialsAreNotRecorded) {
    bridge->CallMethod<void>("sendAliyun", std::string("p"), std::string("s"), std::string("t"), std::string("src"),
                             std::string("{\"record\":1}"));
    bridge->CallMethod<void>("postErrorLog", std::string("Error: x"));
    bridge->CallMethod<void>("initAliyunParameter", std::string("https://e"), std::string("KEYID"),
                             std::string("SECRETVALUE"));
    EXPECT_EQ(Read(EngineCallStandIn::cloudLogPath()), "{\"record\":1}\n");
    EXPECT_EQ(Read(EngineCallStandIn::errorLogPath()), "Error: x\n");
    // The call is still listed, but its arguments are left out.
    auto calls = engine::android::JavaCallLog::CallsOf(EngineCallStandIn::ClassName, "initAliyunParameter");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].args.empty());
}

TEST_F(EngineCallStandInTest, MethodsAreFoundOnlyWithTheirExactParameterLists) {
    EXPECT_THROW(bridge->CallMethod<void>("showLogin", 1), engine::android::JavaException);
    EXPECT_THROW(bridge->CallMethod<void>("startVibrate", 5), engine::android::JavaException);  // needs a long
    // An int is not widened to a long as Java itself would do, so the caller must pass a 64-bit
    // type.
    EXPECT_NO_THROW(bridge->CallMethod<void>("startVibrate", std::int64_t{5}));
    EXPECT_EQ(bridge->CallMethod<bool>("checkCanLogout"), false);
    bridge->CallMethod<void>("cancelAccountData");
    engine->RunFrames(1);
    ASSERT_EQ(inbox->got.size(), 1u);
    EXPECT_EQ(inbox->got[0].second, "{\"code\":0}");
}

}  // namespace
}  // namespace androidtest
