/*
 * Sends engine messages to the object "QYSdk" and log entries to its handler, then checks which
 * QYSDK callbacks run and which calls cross the Java bridge. An incoming message ends in a
 * callback slot of QYSDK or in a screenshot; a log entry is filtered, joined with its stack trace,
 * cut to length and sent by postErrorLog. The receiver remembers its last log entry, so the order
 * of HandleMessage calls inside a test matters. Screenshots and errors logged through the engine
 * show their result after a frame has run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../PublisherTestSupport.h"
#include "platform/core/Application.h"
#include "platform/core/Messages.h"
#include "publisher/sdk/QYSDK.h"
#include "publisher/sdk/QYSDKBehaviour.h"

namespace publishertest {
namespace {

using engine::LogType;

// Gives every test an initialised SDK and its receiver; the engine, the log and the record of Java
// calls come from the base fixture.
class QYSDKBehaviourTest : public PublisherTest {
protected:
    void SetUp() override {
        PublisherTest::SetUp();
        // Init creates the receiver, so it has to run before Instance() is asked for it.
        QYSDK::Init();
        receiver = QYSDKBehaviour::Instance();
        ASSERT_NE(receiver, nullptr);
    }

    // Collects the first argument of each recorded postErrorLog call in call order. std::get
    // throws if that argument is not a string.
    std::vector<std::string> Reports() const {
        std::vector<std::string> out;
        for (const auto& c : Calls("postErrorLog")) out.push_back(std::get<std::string>(c.args.at(0)));
        return out;
    }

    QYSDKBehaviour* receiver = nullptr;
};

TEST_F(QYSDKBehaviourTest, MessagesRunTheCallbackOfTheirSlot) {
    struct Case {
        const char* message;
        // A pointer to member lets one loop fill and clear any slot, and lets several messages
        // name the same slot, as the three push messages do.
        QYCallback QYSDK::*slot;
    };
    const Case cases[] = {
        {"loginSuccess", &QYSDK::onloginSuccessAction},
        {"onLoginSuccess", &QYSDK::onloginSuccessAction},
        {"logoutSuccess", &QYSDK::onlogoutSuccessAction},
        {"loginError", &QYSDK::onloginErrorAction},
        {"adStatus", &QYSDK::onadFeedBackAction},
        {"load_ad_config_success", &QYSDK::onLoad_ad_config_success},
        {"load_ad_config_fail", &QYSDK::onLoad_ad_config_fail},
        {"paySuccess", &QYSDK::onpayverifySuccess},
        {"onPayVerifySuccess", &QYSDK::onpayverifySuccess},
        {"payFail", &QYSDK::onpayverifyFail},
        {"onPayVerifyFail", &QYSDK::onpayverifyFail},
        {"payCancel", &QYSDK::onpayverifyCancel},
        {"paying", &QYSDK::onpayverifyPaying},
        {"isExitWindow", &QYSDK::onExitAction},
        {"cancelAccountDataCallback", &QYSDK::onCancelAccountDataCallback},
        {"ENGINE_SHARE_CALLBACK", &QYSDK::onShareCallBack},
        {"photoAlbumSuccess", &QYSDK::onPHOTO_Msg_Action},
        {"photoAlbumError", &QYSDK::onPHOTO_Msg_Action},
        {"pushMsg", &QYSDK::PUSH_MSG},
        {"pushToken", &QYSDK::PUSH_MSG},
        {"pushErrorMsg", &QYSDK::PUSH_MSG},
        {"verifyResultCallback", &QYSDK::onVerifyResultAction},
        {"permissionRequestResult", &QYSDK::onrequestPermissionCallBack},
    };
    QYSDK* sdk = QYSDK::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The dash tells a callback that did not run from one that ran with empty text.
        std::string got = "-";
        sdk->*c.slot = [&got](const std::string& text) { got = text; };
        engine::SendMessage("QYSdk", c.message, "text of " + std::string(c.message));
        EXPECT_EQ(got, "text of " + std::string(c.message));
        // The callback refers to a local of this iteration, so the slot is emptied before that
        // local goes away.
        sdk->*c.slot = nullptr;
    }
    // Known messages with no callback, or that run nothing, pass quietly.
    engine::SendMessage("QYSdk", "gravityMsg", "x");
    engine::SendMessage("QYSdk", "onLogoutSuccess", "x");
    engine::SendMessage("QYSdk", "onLogoutFailed", "x");
    // The slots filled by the loop are null again by now, so this checks that the messages raise
    // no warning, not which callback they pick.
    EXPECT_TRUE(log->messages(LogType::Warning).empty());
}

TEST_F(QYSDKBehaviourTest, OrderIdPaysOnAnIdAndFailsOnNone) {
    QYSDK* sdk = QYSDK::Instance();
    // Both callbacks write to one list, so it shows which of them ran as well as in what order.
    std::vector<std::string> got;
    sdk->onpayverifySuccess = [&](const std::string& t) { got.push_back("ok:" + t); };
    sdk->onpayverifyFail = [&](const std::string& t) { got.push_back("fail:" + t); };
    engine::SendMessage("QYSdk", "order_id", "");
    engine::SendMessage("QYSdk", "order_id", "A1");
    EXPECT_EQ(got, (std::vector<std::string>{"fail:", "ok:A1"}));
}

TEST_F(QYSDKBehaviourTest, ErrorsReachTheSdkAsTwoLineReports) {
    // Calling the handler directly gives the report at once; no frame has to run.
    receiver->HandleMessage("boom", "at X", LogType::Error);
    receiver->HandleMessage("bad", "at Y", LogType::Assert);
    receiver->HandleMessage("thrown", "at Z", LogType::Exception);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Error: boom\nstack trace: at X", "Assert: bad\nstack trace: at Y",
                                                   "nException: thrown\nstack trace: at Z"}));
}

TEST_F(QYSDKBehaviourTest, RepeatsAreSentOnceUnlessAnotherEntryCameBetween) {
    receiver->HandleMessage("boom", "at X", LogType::Error);
    receiver->HandleMessage("boom", "at X", LogType::Error);
    EXPECT_EQ(Reports().size(), 1u);
    // A warning is not sent but still replaces the remembered entry. The same error is then no
    // longer a repeat and goes out a second time, which makes two reports.
    receiver->HandleMessage("note", "", LogType::Warning);
    EXPECT_EQ(receiver->lastLogString(), "note");
    receiver->HandleMessage("boom", "at X", LogType::Error);
    EXPECT_EQ(Reports().size(), 2u);
    // Nothing is sent for warnings or plain logs; empty entries change nothing.
    receiver->HandleMessage("info", "at Q", LogType::Log);
    // With message and stack trace both empty the entry is dropped, so the remembered one stays
    // "info" from the plain log before it.
    receiver->HandleMessage("", "", LogType::Error);
    EXPECT_EQ(receiver->lastLogString(), "info");
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(QYSDKBehaviourTest, CollectingOffSendsNothingAndKeepsTheLastEntry) {
    // With collecting off the entry is neither sent nor remembered.
    QYSDK::Instance()->setIsOpenCollcetLog(false);
    receiver->HandleMessage("boom", "at X", LogType::Error);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(receiver->lastLogString(), "");
}

TEST_F(QYSDKBehaviourTest, ReportsAreCutAt10240BytesWithAReplacementForACutCharacter) {
    const std::string head = "Error: ";
    const std::string tail = "\nstack trace: ";
    // The fixed parts take 7 + 14 = 21 bytes, which leaves 10219 bytes for the message and the
    // stack trace together.
    const std::size_t fixed = head.size() + tail.size();
    // Exactly 10240 bytes: sent whole.
    receiver->HandleMessage(std::string(10240 - fixed, 'a'), "", LogType::Error);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(Reports()[0].size() == 10240u);
    // 10241 bytes with a three-byte character across the cut (at the end
    // of the stack trace).
    const std::string trace = std::string(10240 - fixed - 1 - 2, 'b') + "\xE4\xB8\xAD";
    // 21 + 1 + 10216 + 3 = 10241, so a cut after 10240 bytes keeps two of the character's three
    // bytes.
    ASSERT_EQ(fixed + 1 + trace.size(), 10241u);
    receiver->HandleMessage("x", trace, LogType::Error);
    ASSERT_EQ(Reports().size(), 2u);
    const std::string sent = Reports()[1];
    // The two leftover bytes become one U+FFFD, itself three bytes long, so this report has 10241
    // bytes. The limit applies to the cut, not to the length after the replacement. Inside
    // EXPECT_TRUE a failure prints the size instead of the whole text.
    EXPECT_TRUE(sent == head + "x" + tail + std::string(10240 - fixed - 3, 'b') + "\xEF\xBF\xBD") << sent.size();
    // A plain ASCII cut stays at 10240 bytes.
    EXPECT_EQ(QYSDKBehaviour::ReturenString(std::string(10241, 'c')), std::string(10240, 'c'));
}

TEST_F(QYSDKBehaviourTest, LoggedErrorsOfTheMainThreadAreForwarded) {
    engine::Debug::LogError("engine error");
    EXPECT_TRUE(log->Contains(LogType::Error, "engine error"));
    // Its stack becomes text off the frame; the report follows on the next.
    EXPECT_TRUE(Reports().empty());
    engine->RunFrames(1);
    ASSERT_EQ(Reports().size(), 1u);
    // rfind from position 0 is a prefix test; the stack text after it is left open.
    EXPECT_EQ(Reports()[0].rfind("Error: engine error\nstack trace: ", 0), 0u);
    // The thread is joined before the frame runs, so its entry is already there to be forwarded,
    // and the unchanged count shows that it was not.
    std::thread([] { engine::Debug::LogError("other thread"); }).join();
    engine->RunFrames(1);
    EXPECT_TRUE(log->Contains(LogType::Error, "other thread"));
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(QYSDKBehaviourTest, ScreenshotIsWrittenUnderTheStorageFolderAndReported) {
    const std::string storage = dataDir() + "/storage/emulated/0/";
    std::filesystem::create_directories(storage + "Android/data/game/files");
    // The part of the data path before "Android" serves as the storage folder, so the file is
    // expected beside "Android", not inside the game's own folder.
    engine::Application::SetPersistentDataPath(storage + "Android/data/game/files");
    engine::SendMessage("QYSdk", "getCapture", "shot.png");
    engine->RunFrames(1);
    log->Clear();  // the headless screen has no picture: a warning
    EXPECT_TRUE(std::filesystem::exists(storage + "shot.png"));
    auto calls = Calls("getCaptureCompleted");
    ASSERT_EQ(calls.size(), 1u);
    // The SDK is told the full path, not the bare name that came in the message.
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), storage + "shot.png");
}

TEST_F(QYSDKBehaviourTest, ScreenshotPathsThatLeaveTheFolderAreRefused) {
    const std::string storage = dataDir() + "/storage/emulated/0/";
    std::filesystem::create_directories(storage + "Android/data/game/files");
    engine::Application::SetPersistentDataPath(storage + "Android/data/game/files");
    // In turn: a step to the parent, an absolute path, a path that goes one folder in and two out,
    // and no name at all.
    for (const char* path : {"../escape.png", "/tmp/abs.png", "a/../../b.png", ""}) {
        SCOPED_TRACE(path);
        engine::SendMessage("QYSdk", "getCapture", path);
        engine->RunFrames(1);
        EXPECT_TRUE(log->Contains(LogType::Error, "screenshot path refused"));
        // Without this, the error of one path would satisfy the check for the next.
        log->Clear();
    }
    EXPECT_TRUE(Calls("getCaptureCompleted").empty());
}

TEST_F(QYSDKBehaviourTest, ScreenshotOutsideTheDeviceStorageEndsWithAnError) {
    // No data path is set here, and the fixture's own has no "Android" in it, so no storage folder
    // can be worked out.
    engine::SendMessage("QYSdk", "getCapture", "shot.png");
    engine->RunFrames(1);
    EXPECT_TRUE(log->Contains(LogType::Error, "no \"Android\" in the data folder path"));
    EXPECT_TRUE(Calls("getCaptureCompleted").empty());
}

}  // namespace
}  // namespace publishertest
