/*
 * Tests callbacks that native Java code answers through a proxy object. A test wraps a C++
 * function with ProxyCallback, then calls "OnCallback" on the proxy, often from a separate Java
 * thread, and checks when, where and with which arguments the function runs. A negative delay runs
 * it inside the Java call; zero or more hands it to the scheduler on the main thread, so frames
 * must be run before it arrives. The later tests take away the helper object or the scheduler to
 * show that a waiting answer survives.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "framework/Scheduler.h"
#include "framework/Services.h"
#include "framework/native/KXAndroidJavaCallback.h"
#include "platform/android/JavaVM.h"
#include "platform/format/Format.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::android;

namespace {

// Plays the native library: answers on a thread of its own, as Java code.
void AnswerFromJavaThread(const std::shared_ptr<JavaObject>& proxy, const JavaArgs& args) {
    // Proxy and arguments are captured by reference, which holds only because the thread is joined
    // before the return. By then an undelayed callback has run, while a delayed one is merely
    // waiting for the main thread.
    std::thread t([&] {
        JavaVM::JavaThreadScope javaThread;
        proxy->Call("OnCallback", args);
    });
    t.join();
}

class KXAndroidJavaCallbackTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Asking here puts a scheduler in place from the main thread before a Java thread needs
        // one. The last two tests destroy it again to study its absence.
        ASSERT_NE(Modules::General::Scheduler::Instance(), nullptr);
    }

    // Add may run on a Java thread, so it and size() take the lock. The vectors themselves are
    // read directly, which is right only after the delivering thread was joined or when the
    // delivery came on the test's own thread.
    struct Received {
        std::mutex mutex;
        std::vector<std::string> values;
        std::vector<std::thread::id> threads;
        void Add(std::string v) {
            std::lock_guard lock(mutex);
            values.push_back(std::move(v));
            threads.push_back(std::this_thread::get_id());
        }
        std::size_t size() {
            std::lock_guard lock(mutex);
            return values.size();
        }
    } received;
};

TEST_F(KXAndroidJavaCallbackTest, DelayPicksTheThreadAndTheStepOfDelivery) {
    struct Case {
        float delay;
        int frames;  // frames of 0.25 s unscaled until delivery; 0: inside the Java call
    };
    // A quarter second is exact in binary, so the steps add up without rounding and 2.0 s falls
    // due at frame 2.0 / 0.25 = 8.
    engine->SetFixedStep(0.25);
    Time::SetTimeScale(0.0f);  // deliveries count unscaled time
    // The three kinds of delay: negative runs within the Java call, zero at the next frame, and a
    // positive one at the first frame by which that much unscaled time has passed.
    for (const Case c : {Case{-1.0f, 0}, Case{0.0f, 1}, Case{2.0f, 8}}) {
        received.values.clear();
        received.threads.clear();
        auto proxy = KXAndroidJavaCallback::ProxyCallback<std::string, bool>(
            [this](std::string s, bool b) { received.Add(s + (b ? "+" : "-")); }, c.delay);
        std::thread::id java;
        std::thread t([&] {
            JavaVM::JavaThreadScope javaThread;
            java = std::this_thread::get_id();
            proxy->Call("OnCallback", {std::string("a"), true});
        });
        t.join();
        if (c.frames == 0) {
            ASSERT_EQ(received.size(), 1u) << c.delay;
            EXPECT_EQ(received.threads[0], java);
            // Nothing is left to wait for, and c.frames - 1 below would be negative.
            continue;
        }
        // Stops one frame short. For 2.0 s that is 7 frames or 1.75 s with no delivery, and the
        // next frame brings it; for 0 s no frame is run here.
        engine->RunFrames(c.frames - 1);
        EXPECT_EQ(received.size(), 0u) << c.delay;
        engine->RunFrame();
        ASSERT_EQ(received.size(), 1u) << c.delay;
        EXPECT_EQ(received.values[0], "a+");
        EXPECT_EQ(received.threads[0], std::this_thread::get_id());
        engine->RunFrames(10);
        EXPECT_EQ(received.size(), 1u) << "one delivery per answer";
    }
}

TEST_F(KXAndroidJavaCallbackTest, EachFormReachesItsCallbackInOrder) {
    using Make = std::function<std::shared_ptr<JavaObject>(Received&)>;
    // One form of callback per row. make gets the Received to write to, so rows share no results,
    // and it uses delay -1 so that the value is there once the Java thread has ended.
    struct Case {
        const char* form;
        Make make;
        JavaArgs args;
        const char* expected;
    };
    const std::string a = "a", b = "b";
    const Case cases[] = {
        {"none",
         [](Received& r) { return KXAndroidJavaCallback::ProxyCallback([&r] { r.Add("called"); }, -1); },
         {},
         "called"},
        {"text, text, bool, bool",
         [](Received& r) {
             // Format writes a bool as True or False, hence the capitals in the expected text.
             return KXAndroidJavaCallback::ProxyCallback<std::string, std::string, bool, bool>(
                 [&r](std::string x, std::string y, bool p, bool q) { r.Add(Format("{0} {1} {2} {3}", x, y, p, q)); },
                 -1);
         },
         {a, b, true, false},
         "a b True False"},
        {"array of text",
         [](Received& r) {
             return KXAndroidJavaCallback::ProxyCallback<JavaStringArray>(
                 [&r](JavaStringArray v) {
                     // Size and second element together show that the array came through in order:
                     // {x, y} gives "2:y".
                     r.Add(Format("{0}:{1}", static_cast<int>(v.size()), v.empty() ? "" : v[1]));
                 },
                 -1);
         },
         {JavaStringArray{"x", "y"}},
         "2:y"},
        {"int, int, int, text, text",
         [](Received& r) {
             return KXAndroidJavaCallback::ProxyCallback<int, int, int, std::string, std::string>(
                 [&r](int x, int y, int z, std::string p, std::string q) {
                     // Joined without separators, 1, -2, 3, a and b give "1-23ab"; two arguments
                     // that changed places would give another text.
                     r.Add(Format("{0}{1}{2}{3}{4}", x, y, z, p, q));
                 },
                 -1);
         },
         {1, -2, 3, a, b},
         "1-23ab"},
        {"text with a null text",
         [](Received& r) {
             // The brackets make the result visible: a null Java text reaches the callback as an
             // empty string, not as an error.
             return KXAndroidJavaCallback::ProxyCallback<std::string>([&r](std::string s) { r.Add("[" + s + "]"); },
                                                                      -1);
         },
         {JavaValue{}},
         "[]"},
        {"from an Action",
         [](Received& r) {
             // The Action already carries the parameter types, so no template arguments are named.
             return KXAndroidJavaCallback::ProxyCallback(
                 Action<int, bool>([&r](int x, bool p) { r.Add(Format("{0}{1}", x, p)); }), -1);
         },
         {7, true},
         "7True"},
    };
    for (const auto& c : cases) {
        // Declared before the proxy, whose callback refers to it, and so destroyed after it.
        Received r;
        auto proxy = c.make(r);
        EXPECT_EQ(proxy->className(), "com.kxtoolset.KXActivity.IKXToolsetCallback");
        AnswerFromJavaThread(proxy, c.args);
        ASSERT_EQ(r.values.size(), 1u) << c.form;
        EXPECT_EQ(r.values[0], c.expected) << c.form;
    }
}

TEST_F(KXAndroidJavaCallbackTest, ArgumentsThatDoNotFitFailWhereTheCallbackRuns) {
    auto typed = [this](float delay) {
        return KXAndroidJavaCallback::ProxyCallback<std::string, int>(
            [this](std::string s, int i) { received.Add(s + std::to_string(i)); }, delay);
    };
    // At once: the error reaches the Java caller.
    auto now = typed(-1);
    // The first call has too few arguments, the second has them in the wrong order. The interface
    // declares both forms, so the platform lets them pass and the mismatch is found only when the
    // callback is about to run.
    EXPECT_THROW(now->Call("OnCallback", {std::string("x")}), ArgumentException);
    EXPECT_THROW(now->Call("OnCallback", {1, std::string("x")}), ArgumentException);

    // Delayed: the error is logged at the scheduler's step; the other answer still arrives.
    auto later = typed(0);
    // Returns normally, because with a delay the arguments are not matched to the callback until
    // the scheduler runs it. The Java caller never learns of the mismatch.
    later->Call("OnCallback", {true});
    later->Call("OnCallback", {std::string("ok"), 1});
    engine->RunFrame();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.values[0], "ok1");
    auto errors = log->messages(LogType::Exception);
    ASSERT_EQ(errors.size(), 1u);
    // The message gives the callback's parameters as Java types and then the ones that came.
    EXPECT_NE(errors[0].find("(java.lang.String, int) cannot take the arguments (boolean)"), std::string::npos)
        << errors[0];

    // The platform refuses a form the interface does not declare.
    EXPECT_THROW(now->Call("OnCallback", {1, 2}), JavaException);
}

TEST_F(KXAndroidJavaCallbackTest, NullCallbackAnswersNothing) {
    auto proxy = KXAndroidJavaCallback::ProxyCallback(Action<int>(), 0);
    // An empty Action still gives a usable proxy; it just has no callback inside.
    EXPECT_EQ(proxy->proxyCallback()->ProxyCallback(), nullptr);
    EXPECT_NO_THROW(proxy->Call("OnCallback", {1}));
    // A delay of 0 would deliver within these frames, so an empty callback that had been queued
    // would be called here.
    engine->RunFrames(2);
}

TEST_F(KXAndroidJavaCallbackTest, DeliveriesOutliveTheDummyObjectWhichIsMadeAgain) {
    auto proxy = KXAndroidJavaCallback::ProxyCallback<int>([this](int i) { received.Add(std::to_string(i)); }, 0);
    // The Ref turns false when its object is destroyed, which the check after the scene change
    // relies on.
    Ref<GameObject> dummy = GameObject::Find("AndroidCallbacksDummy");
    ASSERT_TRUE(dummy);
    EXPECT_FALSE(dummy->persistent());

    AnswerFromJavaThread(proxy, {5});
    // Comes between the answer and its delivery, so the waiting answer has to outlast the helper
    // object.
    engine->UnloadScene();  // a scene change takes the dummy
    EXPECT_FALSE(dummy);
    engine->RunFrame();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.values[0], "5");

    // Making any further proxy is enough to bring the object back.
    KXAndroidJavaCallback::ProxyCallback([] {}, 0);
    EXPECT_NE(GameObject::Find("AndroidCallbacksDummy"), nullptr);
}

TEST_F(KXAndroidJavaCallbackTest, ProxyMadeOffTheMainThreadAttachesAndLeavesTheSceneToTheMainThread) {
    std::shared_ptr<KXAndroidJavaCallback::JavaCallbackProxy> proxy;
    std::thread t([&] {
        proxy = KXAndroidJavaCallback::ProxyCallback<int>([this](int i) { received.Add(std::to_string(i)); }, 0);
        EXPECT_FALSE(JavaVM::IsCurrentThreadAttached());
    });
    t.join();
    ASSERT_NE(proxy, nullptr);
    // The count is taken after the thread has ended: making the proxy attached it once and
    // detached it once, and left it unattached.
    EXPECT_EQ(JavaVM::AttachCount(), 1);
    EXPECT_EQ(JavaVM::DetachCount(), 1);
    // Creating scene objects is left to the main thread, so the helper appears only with the next
    // frame. The proxy can be used before that.
    EXPECT_EQ(GameObject::Find("AndroidCallbacksDummy"), nullptr);
    engine->RunFrame();
    EXPECT_NE(GameObject::Find("AndroidCallbacksDummy"), nullptr);

    AnswerFromJavaThread(proxy, {3});
    engine->RunFrame();
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(KXAndroidJavaCallbackTest, DelayedAnswerBeforeAnySchedulerIsKeptForTheMainThread) {
    // The scheduler comes back as an interface, so the cast to Component is needed to reach its
    // game object.
    Object::DestroyImmediate(dynamic_cast<Component*>(Modules::General::Scheduler::Instance())->gameObject());
    // InstanceIfExist looks without making one. Instance() here would bring the scheduler back and
    // spoil the set-up.
    ASSERT_EQ(Modules::General::Scheduler::InstanceIfExist(), nullptr);
    auto proxy = KXAndroidJavaCallback::ProxyCallback<int>([this](int i) { received.Add(std::to_string(i)); }, 0);
    AnswerFromJavaThread(proxy, {4});
    // The answer is not lost, so there is nothing to report.
    EXPECT_FALSE(log->Contains(LogType::Error, "Scheduler: no scheduler exists"));
    // The kept answer needs a scheduler before it can run, so it is given two frames to arrive.
    engine->RunFrames(2);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.values[0], "4");
}

TEST_F(KXAndroidJavaCallbackTest, TheJavaThreadLeavesTheSchedulerLookupToTheMainThread) {
    Object::DestroyImmediate(dynamic_cast<Component*>(Modules::General::Scheduler::Instance())->gameObject());
    // This scheduler exists and is registered as a service, but nobody has looked it up yet, so
    // InstanceIfExist still gives null below.
    auto* registered = GameObject::Create("Registered scheduler")->AddComponent<Modules::General::Scheduler>();
    Modules::General::Services::CreateEngineService<Modules::General::Abstraction::IScheduler,
                                                    Modules::General::Scheduler>(registered)
        .AsSingleton();
    ASSERT_EQ(Modules::General::Scheduler::InstanceIfExist(), nullptr);
    auto proxy = KXAndroidJavaCallback::ProxyCallback<int>([this](int i) { received.Add(std::to_string(i)); }, 0);
    AnswerFromJavaThread(proxy, {5});
    // Nothing was looked up or cached on the Java thread.
    EXPECT_EQ(Modules::General::Scheduler::InstanceIfExist(), nullptr);
    EXPECT_EQ(log->messages(LogType::Error), std::vector<std::string>{});
    engine->RunFrames(2);
    // The main thread's lookup must find the registered scheduler, not make another beside it.
    EXPECT_EQ(Modules::General::Scheduler::InstanceIfExist(), registered);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.threads[0], std::this_thread::get_id());
}

}  // namespace
