/*
 * Checks the C++ side of the publisher SDK: how QYSDK finds its Java bridge, what crosses it and
 * what comes back. Init reads the bridge object from a static field of a registered Java class and
 * creates the receiver object; requests then become Java calls, which the tests read back from the
 * call log. Without a bridge the requests tested here answer a default, while an error inside a
 * Java method is passed on to the caller. A test that needs its own Java class must install it
 * before Init, because the bridge is read once.
 */
#include <gtest/gtest.h>

#include "../PublisherTestSupport.h"
#include "platform/android/JavaRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Messages.h"
#include "publisher/sdk/QYSDK.h"
#include "publisher/sdk/QYSDKBehaviour.h"

namespace publishertest {
namespace {

using engine::android::JavaArgs;
using engine::android::JavaValue;

// Does not call Init, so a test can also look at the SDK in its state before the bridge is read.
class QYSDKTest : public PublisherTest {};

TEST_F(QYSDKTest, OneInstanceThatCollectsLogsFromTheStart) {
    QYSDK* a = QYSDK::Instance();
    EXPECT_EQ(a, QYSDK::Instance());
    EXPECT_TRUE(a->bIsCollcetLog);
}

TEST_F(QYSDKTest, WithoutBridgeEveryRequestAnswersItsDefaultAndCallbacksAreStillStored) {
    QYSDK* sdk = QYSDK::Instance();
    // Init has not run, so there is no bridge. The defaults are empty text, false and 0, and a
    // request without a result does nothing.
    EXPECT_EQ(sdk->getConfigKeys(), "");
    EXPECT_FALSE(sdk->isOpeningAd("p"));
    EXPECT_EQ(sdk->getEnginePlayerViewHeight(), 0);
    EXPECT_EQ(sdk->checkPermissionGranted("camera"), "");
    sdk->showLogin();
    EXPECT_TRUE(Calls().empty());

    int calls = 0;
    QYCallback count = [&](const std::string&) { ++calls; };
    sdk->SetListener(count, count, count);
    // These slots belong to the C++ side, so they are filled although no Java listener can be set.
    EXPECT_TRUE(sdk->onloginSuccessAction && sdk->onlogoutSuccessAction && sdk->onloginErrorAction);
    sdk->setExitWindowListen(count);
    // This setter differs from SetListener: without a bridge it leaves its slot empty.
    EXPECT_FALSE(sdk->onExitAction);
}

TEST_F(QYSDKTest, InitMakesOneReceiverAndReadsTheBridgeOnce) {
    QYSDK::Init();
    // "QYSdk" is also the name that incoming messages are addressed to, so renaming the object
    // would cut them off.
    engine::GameObject* receiver = engine::GameObject::Find("QYSdk");
    ASSERT_NE(receiver, nullptr);
    EXPECT_TRUE(receiver->persistent());
    // The second call finds the receiver and stops; another one would answer the same messages
    // twice.
    QYSDK::Init();
    EXPECT_EQ(engine->FindObjectsOfType<QYSDKBehaviour>().size(), 1u);
    EXPECT_TRUE(QYSDK::Instance()->hasBridge());
    EXPECT_NE(QYSDK::Instance()->MainActivity, nullptr);
}

TEST_F(QYSDKTest, UnreachableBridgeLogsOneErrorAndTheGameRunsOn) {
    // A class without the field: reading it fails like a missing class.
    engine::android::JavaRegistry::Install(engine::android::JavaClassDefinition(QYSDK::kBridgeClass));
    QYSDK::Init();
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "QYSDK: no publisher SDK bridge"));
    EXPECT_EQ(log->messages(engine::LogType::Error).size(), 1u);
    // The receiver is created even when the bridge cannot be read, which is also why the later
    // Init has nothing left to do.
    EXPECT_NE(engine::GameObject::Find("QYSdk"), nullptr);
    EXPECT_FALSE(QYSDK::Instance()->hasBridge());
    // After a failed read, requests fall back to the same defaults as before Init.
    EXPECT_EQ(QYSDK::Instance()->getConfigKeys(), "");
    engine::android::JavaRegistry::Remove(QYSDK::kBridgeClass);
    QYSDK::Init();  // returns at once: the receiver exists
    EXPECT_FALSE(QYSDK::Instance()->hasBridge());
}

// The argument lists as they cross the bridge.
TEST_F(QYSDKTest, RequestsCallTheirJavaMethodWithTypedArguments) {
    QYSDK::Init();
    QYSDK* sdk = QYSDK::Instance();
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* method;
        // The arguments are compared by type as well as value: an int32 250 would not match the
        // int64 250 expected of startVibrate.
        JavaArgs args;
    };
    // Callbacks stay on the C++ side and are missing from the expected lists: initAd with two
    // callbacks sends just "1", and SetListener sends nothing. Two requests may also share a Java
    // method, as screenshot and getCaptureCompleted do.
    const std::vector<Case> cases = {
        {"appLogin drops roleName",
         [&] { sdk->appLogin(1, "r", 2, 3, 4, "n"); },
         "login",
         {std::int32_t{1}, std::string("r"), std::int32_t{2}, std::int32_t{3}, std::int32_t{4}}},
        {"appRegister",
         [&] { sdk->appRegister(1, "r", 2, 3, 4, "n"); },
         "signUp",
         {std::int32_t{1}, std::string("r"), std::int32_t{2}, std::int32_t{3}, std::int32_t{4}}},
        {"screenshot", [&] { sdk->screenshot("a.png"); }, "getCaptureCompleted", {std::string("a.png")}},
        {"getCaptureCompleted",
         [&] { sdk->getCaptureCompleted("a.png"); },
         "getCaptureCompleted",
         {std::string("a.png")}},
        {"startVibrate", [&] { sdk->startVibrate(250); }, "startVibrate", {std::int64_t{250}}},
        {"logPurchasedEvent",
         [&] { sdk->logPurchasedEvent("p", 2, "t", "c", "USD", 1.5); },
         "logPurchasedEvent",
         {std::string("p"), std::int32_t{2}, std::string("t"), std::string("c"), std::string("USD"), 1.5}},
        {"startLocation",
         [&] { sdk->startLocation(1, true, 2, 3, false, true, false, 4, true, false, true, 5); },
         "startLocation",
         {std::int32_t{1}, true, std::int32_t{2}, std::int32_t{3}, false, true, false, std::int32_t{4}, true, false,
          true, std::int32_t{5}}},
        {"SetListener", [&] { sdk->SetListener({}, {}, {}); }, "setLoginListener", {}},
        {"SetShareListener", [&] { sdk->SetShareListener({}, {}, {}); }, "setOnShareListener", {}},
        {"initAd with callbacks", [&] { sdk->initAd("1", {}, {}); }, "initAd", {std::string("1")}},
        {"banner with size",
         [&] { sdk->fetchBannerAd("p", "a", 320, 50); },
         "fetchBannerAd",
         {std::string("p"), std::string("a"), std::int32_t{320}, std::int32_t{50}}},
        {"isShowBannerAd", [&] { sdk->isShowBannerAd(false, "p"); }, "isShowBannerAd", {false, std::string("p")}},
        {"share",
         [&] { sdk->share(1, "t", "q", "c", "i", "u", "s", "su", {}); },
         "share",
         {std::int32_t{1}, std::string("t"), std::string("q"), std::string("c"), std::string("i"), std::string("u"),
          std::string("s"), std::string("su")}},
        {"murvoAddEvent longs",
         [&] { sdk->murvoAddEvent("e", "g", "1", "2", 3, 4, "5", 6, "d", true); },
         "murvoAddEvent",
         {std::string("e"), std::string("g"), std::string("1"), std::string("2"), std::int64_t{3}, std::int64_t{4},
          std::string("5"), std::int64_t{6}, std::string("d"), true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops whatever was recorded before, so the count of one below belongs to this request
        // alone.
        engine::android::JavaCallLog::Clear();
        c.call();
        auto calls = Calls();
        // Must stop the test on failure, since calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].args, c.args);
    }
}

TEST_F(QYSDKTest, PayListenerFillsItsFourSlotsInOrderAndAsksForTheJavaListener) {
    QYSDK::Init();
    QYSDK* sdk = QYSDK::Instance();
    std::string got;
    // The tag is copied into the callback because the parameter ends with this call; the result
    // text is shared by reference.
    auto mark = [&](const char* tag) { return QYCallback([&got, tag](const std::string&) { got += tag; }); };
    sdk->setPayListener(mark("a"), mark("b"), mark("c"), mark("d"));
    // The slots are run by name as success, fail, cancel, paying. "abcd" comes out only if the
    // four parameters fill them in that order.
    sdk->onpayverifySuccess("");
    sdk->onpayverifyFail("");
    sdk->onpayverifyCancel("");
    sdk->onpayverifyPaying("");
    EXPECT_EQ(got, "abcd");
    auto calls = Calls("setPayListener");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].args.empty());
}

TEST_F(QYSDKTest, ResultsComeBackAsTheJavaMethodAnswers) {
    QYSDK::Init();
    QYSDK* sdk = QYSDK::Instance();
    // False and 0 equal the answers given without a bridge, so these two lines alone do not prove
    // a Java call. The config keys below do, as they would be empty without one.
    EXPECT_FALSE(sdk->isOpeningAd("p"));
    EXPECT_EQ(sdk->getEnginePlayerViewWidth(), 0);
    const std::string keys = sdk->getConfigKeys();
    // Matches the raw text, so the ids have to be JSON strings with no blank after the colon.
    EXPECT_NE(keys.find("\"app_id\":\"1001\""), std::string::npos) << keys;
    EXPECT_NE(keys.find("\"platform_id\":\"1\""), std::string::npos) << keys;
}

TEST_F(QYSDKTest, AJavaErrorReachesTheCaller) {
    engine::android::JavaObjectDefinition broken(QYSDK::kBridgeClass);
    // The replacement bridge knows this one method, and it throws.
    broken.Method("showLogin", {}, [](const JavaArgs&) -> JavaValue {
        throw engine::android::JavaException("java.lang.RuntimeException", "no activity");
    });
    auto object = std::make_shared<engine::android::JavaObject>(
        std::make_shared<const engine::android::JavaObjectDefinition>(std::move(broken)));
    // Init follows the chain from class to static field to object, so all three have to be in
    // place before it runs.
    engine::android::JavaRegistry::Install(
        engine::android::JavaClassDefinition(QYSDK::kBridgeClass)
            .StaticField(QYSDK::kBridgeField, JavaValue{engine::android::JavaObjectRef(object)}));
    QYSDK::Init();
    // The bridge itself was found, so there is no fallback to a default here. A throwing method
    // and a missing one reach the caller as the same exception type.
    EXPECT_THROW(QYSDK::Instance()->showLogin(), engine::android::JavaException);
    EXPECT_THROW(QYSDK::Instance()->logout(), engine::android::JavaException);  // no such method
}

}  // namespace
}  // namespace publishertest
