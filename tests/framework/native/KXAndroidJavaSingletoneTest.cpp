/*
 * Tests static calls into Java classes through a singleton handle for each bridge type. The type's
 * name, or a word registered before first use, decides which Java class the handle stands for.
 * Each test gets a scripted Java class whose "Ping" also notes whether its thread was attached,
 * and the counters of JavaVM show how often calls from other threads attach and detach. The last
 * tests cover how the main thread is recognised and a dialog whose answer returns through a
 * callback proxy.
 */
#include <gtest/gtest.h>

#include <thread>

#include "framework/native/KXAndroidJavaCallback.h"
#include "framework/native/KXAndroidJavaSingletone.h"
#include "framework/native/ThreadDispatcher.h"
#include "platform/android/JavaRegistry.h"
#include "platform/android/JavaVM.h"
#include "platform/android/KXToolset.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::android;

// Bridge types, named as the native library's classes are.
class KXFakeBridge {};
class KXMissingBridge {};
class KXReachabilityBridge {};
// A declaration is enough, since the type serves here only as a template argument.
class KXSystemPopupManager;

namespace {

class KXAndroidJavaSingletoneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Answers its argument plus one, or throws for a negative one, after noting the
        // attachment. The closure holds this fixture, so the class has to be installed anew in
        // each set-up.
        JavaRegistry::Install(JavaClassDefinition("com.kxtoolset.KXFakeBridge.KXFakeBridge")
                                  .Static("Ping", {JavaType::Int}, [this](const JavaArgs& a) {
                                      attachedInside = JavaVM::IsCurrentThreadAttached();
                                      if (std::get<std::int32_t>(a[0]) < 0)
                                          throw JavaException("java.lang.RuntimeException", "negative");
                                      return JavaValue{std::get<std::int32_t>(a[0]) + 1};
                                  }));
    }
    bool attachedInside = false;
};

TEST_F(KXAndroidJavaSingletoneTest, BridgeTypeNamesItsJavaClassUnlessAWordWasRegisteredFirst) {
    using Fake = KXAndroidJavaSingletone<KXFakeBridge>;
    // The first use makes the handle and thereby fixes the class name.
    EXPECT_EQ(Fake::CallStatic<std::int32_t>("Ping", 1), 2);
    EXPECT_EQ(Fake::Instance()->name(), "com.kxtoolset.KXFakeBridge.KXFakeBridge");
    // Too late to matter: the handle exists already and keeps its name.
    Fake::RegisterClassName("Other");
    EXPECT_EQ(Fake::Instance()->name(), "com.kxtoolset.KXFakeBridge.KXFakeBridge");

    using Reach = KXAndroidJavaSingletone<KXReachabilityBridge>;
    // Registered before the first use, the word replaces the type's own name in the lookup.
    Reach::RegisterClassName("KXNetworkReachability");
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Follows the reachability set just before, so the call really reaches the platform's class.
    EXPECT_EQ(Reach::CallStatic<std::int32_t>("KXNetworkReachabilityNetworkStatus"), 2);
    EXPECT_EQ(Reach::Instance()->name(), KXToolset::NetworkReachabilityClass);
}

TEST_F(KXAndroidJavaSingletoneTest, UnknownClassOrMethodFailsAsAJavaCall) {
    // Written out with try and catch because the text is compared as well as the type; ADD_FAILURE
    // covers a call that returns.
    try {
        KXAndroidJavaSingletone<KXMissingBridge>::CallStatic("Anything");
        ADD_FAILURE() << "no error";
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.ClassNotFoundException: com.kxtoolset.KXMissingBridge.KXMissingBridge");
    }
    try {
        KXAndroidJavaSingletone<KXFakeBridge>::CallStatic("Pong");
        ADD_FAILURE() << "no error";
    } catch (const JavaException& e) {
        // The class exists this time, so the error is about the method and names it with its class
        // and its empty argument list.
        EXPECT_EQ(e.javaClass(), kNoSuchMethod);
        EXPECT_NE(std::string(e.what()).find("com.kxtoolset.KXFakeBridge.KXFakeBridge.Pong()"), std::string::npos);
    }
}

TEST_F(KXAndroidJavaSingletoneTest, CallsOffTheMainThreadAreBracketedByAttachAndDetach) {
    struct Case {
        std::int32_t argument;
        bool throws;
    };
    // An argument of 1 returns 2, while -1 throws inside Ping, so the second case shows that the
    // detach also happens when the call ends in an exception.
    for (const Case c : {Case{1, false}, Case{-1, true}}) {
        // The counters run on from case to case, so only the differences are compared.
        const int attaches = JavaVM::AttachCount();
        const int detaches = JavaVM::DetachCount();
        attachedInside = false;
        bool threw = false;
        // Starts as true so that a thread which never reaches the check fails the expectation.
        bool attachedAfter = true;
        std::thread t([&] {
            // The exception has to be caught in here: one that leaves a thread's function ends the
            // program.
            try {
                KXAndroidJavaSingletone<KXFakeBridge>::CallStatic<std::int32_t>("Ping", c.argument);
            } catch (const JavaException&) {
                threw = true;
            }
            attachedAfter = JavaVM::IsCurrentThreadAttached();
        });
        t.join();
        EXPECT_EQ(threw, c.throws);
        EXPECT_TRUE(attachedInside) << c.argument;
        EXPECT_FALSE(attachedAfter) << c.argument;
        // One bracket for the whole call, though making the handle (first case) brackets too.
        EXPECT_EQ(JavaVM::AttachCount() - attaches, 1) << c.argument;
        EXPECT_EQ(JavaVM::DetachCount() - detaches, 1) << c.argument;
    }
    KXAndroidJavaSingletone<KXFakeBridge>::CallStatic<std::int32_t>("Ping", 1);  // main thread
    // The two threads above account for both attaches; the call on the main thread adds none.
    EXPECT_EQ(JavaVM::AttachCount(), 2);
}

TEST_F(KXAndroidJavaSingletoneTest, DispatcherKnowsTheMainThreadFromEngineStart) {
    std::thread::id other;
    // The id remains a valid value after its thread has ended, and it differs from the main
    // thread's because that one is still running.
    std::thread([&] { other = std::this_thread::get_id(); }).join();
    EXPECT_TRUE(ThreadDispatcher::IsMainThread(std::this_thread::get_id()));
    EXPECT_FALSE(ThreadDispatcher::IsMainThread(other));

    // Clears the remembered main thread, so the same id that was refused above is now accepted.
    StaticState::ResetAll();  // as before any engine started: every thread counts as main
    EXPECT_TRUE(ThreadDispatcher::IsMainThread(other));
    // Taken for the main thread, this one is not bracketed, and the count below stays at 0.
    std::thread([] { ThreadDispatcher::CheckThreadAttach([] {}); }).join();
    EXPECT_EQ(JavaVM::AttachCount(), 0);

    EXPECT_THROW(ThreadDispatcher::CheckThreadAttach(nullptr), ArgumentException);
}

TEST_F(KXAndroidJavaSingletoneTest, DialogIsAnsweredByTheStandInThroughTheFirstButtonsProxy) {
    int first = 0, second = 0;
    // Delay 0 sends the answer through the scheduler, so the press and the count fall into
    // separate steps.
    auto firstProxy = KXAndroidJavaCallback::ProxyCallback([&] { ++first; }, 0);
    auto secondProxy = KXAndroidJavaCallback::ProxyCallback([&] { ++second; }, 0);
    KXAndroidJavaSingletone<KXSystemPopupManager>::CallStatic("ShowPopUpWithTwoButtons", "Rate us", "Please", "Yes",
                                                              "Later", firstProxy, secondProxy, false, true);
    engine->RunFrames(2);  // the press, then the scheduler's step
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Further frames show that the press is not repeated.
    engine->RunFrames(5);
    EXPECT_EQ(first, 1);
}

}  // namespace
