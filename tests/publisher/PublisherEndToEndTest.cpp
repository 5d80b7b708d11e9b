// The plug-in against the SDK stand-in, headless and with its own delays:
// login, configuration, a rewarded video and a cloud-log event.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "monetization/PublisherEventLog.h"
#include "platform/android/EngineCallStandIn.h"
#include "platform/android/JavaCallLog.h"
#include "publisher/ad/QuelbyADRewardLogic.h"
#include "publisher/plugin/QuelbyPlugin.h"
#include "publisher/plugin/QuelbySDKEvent.h"
#include "publisher/plugin/QuelbySDKInit.h"
#include "publisher/plugin/QuelbySDKUtil.h"
#include "support/EngineTest.h"

namespace publishertest {
namespace {

class PublisherEndToEnd : public testsupport::EngineTest {};

std::string Read(const std::filesystem::path& path) {
    // Opened in binary mode so that the bytes arrive unchanged for the text searches. A file that
    // cannot be opened comes back as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(PublisherEndToEnd, LoginConfigurationRewardAndCloudLog) {
    const std::string secret = "S3cr3tValueThatMustNotLeak0123";
    // The settings must be on disk before the plug-in is created below. The stream is a temporary,
    // so the file is flushed and closed at the end of this statement.
    std::ofstream(dataDir() + "/" + QuelbyCloudLogSettings::kFileName)
        << R"({"Endpoint": "https://logs.example.test", "ProjectValue": "game-log", "AccessKeyId": "KeyIdValue0123456789abcd", "AccessKeySecret": ")"
        << secret << "\"}";

    QuelbyPlugin::Instance();
    QuelbySDKInit* login = QuelbyMoveBehaviourSingleton<QuelbySDKInit>::Instance();
    login->ShowLogin();
    QuelbyADRewardLogic* reward = QuelbyMoveBehaviourSingleton<QuelbyADRewardLogic>::Instance();
    // Waits for at most 600 frames, about ten seconds, because login, configuration and ad loading
    // finish with delays of their own.
    ASSERT_TRUE(engine->RunUntil([&] { return reward->IsADReady(); }, 60 * 10));
    EXPECT_TRUE(login->Sucess());

    bool done = false;
    bool complete = false;
    std::string position;
    // Set before ShowAd, so the result cannot arrive without a receiver.
    reward->OnAdFinshResult = [&](bool c, const std::string& id) {
        done = true;
        complete = c;
        position = id;
    };
    ASSERT_TRUE(reward->ShowAd());
    ASSERT_TRUE(engine->RunUntil([&] { return done; }, 60 * 10));
    EXPECT_TRUE(complete);
    EXPECT_EQ(position, engine::android::EngineCallStandIn::settings().rewardPositionId);

    QuelbyMoveBehaviourSingleton<QuelbySDKEvent>::Instance()->QYSendEvent("match_finish", {{"distance", "120"}});
    const std::string cloudLog = Read(engine::android::EngineCallStandIn::cloudLogPath());
    // The event is a JSON text stored inside another JSON text, which is why its quotes appear
    // escaped. The key has to be matched in exactly this spelling.
    EXPECT_NE(cloudLog.find("\"evnet_id\\\": \\\"match_finish\\\""), std::string::npos) << cloudLog;
    // The login id sits in the outer object with plain quotes. If there is none, the "?" makes the
    // search fail instead of throwing.
    EXPECT_NE(cloudLog.find("\"open_id\": \"" + login->Open_id.value_or("?") + "\""), std::string::npos);

    // The game's untyped analytics reach the same log through their route.
    Modules::Analytics::PublisherEventLog::Send("level_start", {{"level", "3"}, {"note", std::nullopt}});
    // One of the parameters sent has no value; the event must reach the log all the same.
    const std::string routed = Read(engine::android::EngineCallStandIn::cloudLogPath());
    EXPECT_NE(routed.find("\"evnet_id\\\": \\\"level_start\\\""), std::string::npos) << routed;

    // The secret is handed to the SDK only: no file of the data folder but
    // its own settings file, no log line and no recorded call holds it.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir())) {
        if (!e.is_regular_file() || e.path().filename() == QuelbyCloudLogSettings::kFileName) continue;
        EXPECT_EQ(Read(e.path()).find(secret), std::string::npos) << e.path();
    }
    for (const auto& entry : log->entries()) EXPECT_EQ(entry.message.find(secret), std::string::npos);
    for (const auto& call : engine::android::JavaCallLog::Calls()) {
        for (const auto& arg : call.args) {
            // Arguments can hold several types, and only the strings are searched.
            if (const auto* s = std::get_if<std::string>(&arg)) {
                EXPECT_EQ(s->find(secret), std::string::npos);
            }
        }
    }
    // The set-up call is made once, however many events follow. Its recorded arguments were among
    // those searched above.
    EXPECT_EQ(
        engine::android::JavaCallLog::CallsOf(engine::android::EngineCallStandIn::ClassName, "initAliyunParameter")
            .size(),
        1u);
}

}  // namespace
}  // namespace publishertest
