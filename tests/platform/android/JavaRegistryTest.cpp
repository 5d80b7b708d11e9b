/*
 * Checks an in-process imitation of Java calls: definitions map names and parameter lists to C++
 * lambdas, are installed in a registry, and are looked up by JavaClass when a test calls them. A
 * call picks an overload by the exact types of its arguments, runs the lambda and converts the
 * JavaValue to the type the caller asked for; a mismatch at either step surfaces as a
 * JavaException. The first fixture covers static methods, threads and callback proxies, the second
 * static fields and the methods of objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AndroidTestSupport.h"
#include "platform/android/EnginePlayer.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaRegistry.h"
#include "platform/android/JavaVM.h"
#include "platform/android/KXToolset.h"
#include "support/EngineTest.h"
#include "support/JavaCallRecorder.h"

using namespace engine;
using namespace engine::android;
using androidtest::OnOtherThread;
using testsupport::RecordingProxy;

namespace {

constexpr const char* kFake = "com.example.Fake";

class JavaRegistryTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Comes before Install, because a static reset also clears installed classes, as the
        // shadowing test below shows.
        EngineTest::SetUp();
        JavaClassDefinition fake(kFake);
        fake.Static("Int", {}, [](const JavaArgs&) { return JavaValue{std::int32_t{42}}; })
            .Static("Bool", {}, [](const JavaArgs&) { return JavaValue{true}; })
            .Static("Text", {}, [](const JavaArgs&) { return JavaValue{std::string("hi")}; })
            .Static("Null", {}, [](const JavaArgs&) { return JavaValue{}; })
            .Static("Texts", {},
                    [](const JavaArgs&) {
                        return JavaValue{JavaStringArray{"a", "b"}};
                    })
            .Static("Object", {},
                    [](const JavaArgs&) { return JavaValue{std::make_shared<JavaObject>("com.example.Thing")}; })
            .Static("Echo", [](const JavaArgs& a) { return a.empty() ? JavaValue{} : a[0]; })
            .Static("Add", {JavaType::Int, JavaType::Int},
                    [](const JavaArgs& a) {
                        // std::get throws if the argument is of another type; the declared
                        // parameter list has already made sure that both are ints.
                        return JavaValue{std::get<std::int32_t>(a[0]) + std::get<std::int32_t>(a[1])};
                    })
            .Static(
                "Add", {JavaType::String, JavaType::String},
                [](const JavaArgs& a) { return JavaValue{std::get<std::string>(a[0]) + std::get<std::string>(a[1])}; })
            .Static("Fail", {},
                    [](const JavaArgs&) -> JavaValue { throw JavaException("java.io.IOException", "disk"); });
        JavaRegistry::Install(std::move(fake));
    }
};

TEST_F(JavaRegistryTest, StaticCallsReturnEachKindOfValue) {
    JavaClass c(kFake);
    EXPECT_EQ(c.CallStatic<std::int32_t>("Int"), 42);
    EXPECT_TRUE(c.CallStatic<bool>("Bool"));
    EXPECT_EQ(c.CallStatic<std::string>("Text"), "hi");
    EXPECT_EQ(c.CallStatic<std::string>("Null"), "");  // a null String
    // The same null becomes an empty text above and a null reference here; asked for as a bool it
    // is an error, as the next test shows.
    EXPECT_EQ(c.CallStatic<JavaObjectRef>("Null"), nullptr);
    EXPECT_EQ(c.CallStatic<JavaStringArray>("Texts"), (JavaStringArray{"a", "b"}));
    EXPECT_EQ(c.CallStatic<JavaObjectRef>("Object")->className(), "com.example.Thing");
    EXPECT_EQ(c.CallStatic<std::int32_t>("Add", 2, 3), 5);
    EXPECT_EQ(c.CallStatic<std::string>("Add", "a", std::string("b")), "ab");
    // Echo is declared without a parameter list and hands back its first argument. 1 << 40 does
    // not fit in 32 bits, so a long cut down to an int on the way would show; the int64_t operand
    // keeps the shift itself in 64 bits.
    EXPECT_EQ(c.CallStatic<std::int64_t>("Echo", std::int64_t{1} << 40), std::int64_t{1} << 40);
    c.CallStatic("Int");  // a void call drops the result
}

TEST_F(JavaRegistryTest, FailuresSurfaceAsJavaErrorsNamingTheClassOrMethod) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* javaClass;
        const char* message;
    };
    // Each row holds a call that must fail, the Java class of the expected error and a part of its
    // message. The message spells the argument types as Java names, so Nope called with 1 is
    // reported as Nope(int).
    const Case cases[] = {
        {"unknown class", [] { JavaClass c("com.example.Missing"); }, kClassNotFound,
         "java.lang.ClassNotFoundException: com.example.Missing"},
        {"unknown method", [] { JavaClass(kFake).CallStatic("Nope", 1); }, kNoSuchMethod,
         "no static method com.example.Fake.Nope(int)"},
        {"arguments fit no overload", [] { JavaClass(kFake).CallStatic<std::int32_t>("Add", 1, "x"); }, kNoSuchMethod,
         "com.example.Fake.Add(int, java.lang.String)"},
        {"wrong result type", [] { JavaClass(kFake).CallStatic<std::int32_t>("Text"); }, kNoSuchMethod,
         "com.example.Fake.Text returns java.lang.String, not int"},
        {"null for a primitive result", [] { JavaClass(kFake).CallStatic<bool>("Null"); }, kNoSuchMethod,
         "com.example.Fake.Null returns null, not boolean"},
        {"the method's own exception", [] { JavaClass(kFake).CallStatic("Fail"); }, "java.io.IOException",
         "java.io.IOException: disk"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call returned normally; without it a call that fails to throw
            // would pass unnoticed.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.javaClass) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(JavaRegistryTest, InstalledFakeShadowsTheBuiltInUntilRemovedOrReset) {
    const char* name = KXToolset::NetworkReachabilityClass;
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // A new JavaClass is made at each call, so the name is looked up afresh after an Install, a
    // Remove or a reset.
    auto status = [&] { return JavaClass(name).CallStatic<std::int32_t>("KXNetworkReachabilityNetworkStatus"); };
    EXPECT_EQ(status(), 1);

    JavaRegistry::Install(JavaClassDefinition(name).Static("KXNetworkReachabilityNetworkStatus",
                                                           [](const JavaArgs&) { return JavaValue{std::int32_t{9}}; }));
    EXPECT_EQ(status(), 9);
    JavaRegistry::Remove(name);
    EXPECT_EQ(status(), 1);

    // This definition has no methods, so status() could not succeed while it shadowed the built-in
    // class; the 1 below shows that the reset removed it.
    JavaRegistry::Install(JavaClassDefinition(name));
    StaticState::ResetAll();
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(status(), 1);
    EXPECT_THROW(JavaClass{kFake}, JavaException);  // the fixture's fake is gone too
}

TEST_F(JavaRegistryTest, OnlyAttachedThreadsReachJava) {
    // Made on the main thread and used on another: attachment is checked for the thread that makes
    // the call, not for the one that made the object.
    JavaClass c(kFake);
    std::string unattached;
    int attachedResult = 0;
    int javaThreadResult = 0;
    // The thread is joined before this returns, so the locals it fills by reference can be read
    // afterwards without a lock. The JavaException is caught inside, because one that left the
    // thread function would end the process through std::terminate.
    OnOtherThread([&] {
        try {
            c.CallStatic<std::int32_t>("Int");
        } catch (const JavaException& e) {
            unattached = e.what();
        }
        JavaVM::AttachCurrentThread();
        JavaVM::AttachCurrentThread();  // no second attach
        attachedResult = c.CallStatic<std::int32_t>("Int");
        // Neither the repeated attach nor the repeated detach is counted, hence the counts of 1
        // below.
        JavaVM::DetachCurrentThread();
        JavaVM::DetachCurrentThread();
        EXPECT_FALSE(JavaVM::IsCurrentThreadAttached());
        {
            // The scope lets the thread call Java as long as it lives, without adding to the
            // attach count, which is still 1 at the end.
            JavaVM::JavaThreadScope javaThread;
            javaThreadResult = c.CallStatic<std::int32_t>("Int");
        }
        EXPECT_FALSE(JavaVM::IsCurrentThreadAttached());
    });
    EXPECT_EQ(unattached, "java.lang.IllegalStateException: thread not attached to the Java VM: com.example.Fake.Int");
    EXPECT_EQ(attachedResult, 42);
    EXPECT_EQ(javaThreadResult, 42);
    EXPECT_EQ(JavaVM::AttachCount(), 1);
    EXPECT_EQ(JavaVM::DetachCount(), 1);
    EXPECT_TRUE(JavaVM::IsCurrentThreadAttached());  // the main thread
}

TEST_F(JavaRegistryTest, ProxyOfAnUnknownInterfaceFails) {
    try {
        // The interface is looked up while the proxy is constructed, so the failure comes before
        // any call.
        RecordingProxy p("com.example.IMissing");
        ADD_FAILURE() << "no error";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), kClassNotFound);
        EXPECT_STREQ(e.what(), "java.lang.ClassNotFoundException: com.example.IMissing");
    }
}

TEST_F(JavaRegistryTest, CallbackProxyAnswersEveryDeclaredFormAndRefusesOthers) {
    auto proxy = std::make_shared<RecordingProxy>(KXToolset::CallbackInterface);
    const std::string s = "s";
    const std::int32_t i = 1;
    // One argument list per accepted form of the callback. s and i are typed as std::string and
    // std::int32_t so that each list holds exactly the intended Java types.
    const JavaArgs declared[] = {
        {},     {s},          {s, true},    {s, i},       {s, s},          {s, s, true, false},        {true},
        {i},    {s, s, s, i}, {s, s, i},    {s, s, i, i}, {i, true},       {JavaStringArray{"a"}},     {i, s, s},
        {i, s}, {i, i, s},    {i, i, s, s}, {i, i, i, s}, {i, i, i, s, s}, {JavaValue{}, JavaValue{}},  // null texts
                                                                                                        // fit form 5
    };
    for (const auto& args : declared) {
        EXPECT_NO_THROW(proxy->Call(KXToolset::CallbackMethod, args)) << SignatureText(args);
    }
    ASSERT_EQ(proxy->calls().size(), std::size(declared));
    EXPECT_EQ(proxy->calls()[5].args, (JavaArgs{s, s, true, false}));

    // Near misses of accepted forms: one int is declared but two or three alone are not, and a
    // long does not stand in for an int.
    const JavaArgs undeclared[] = {{i, i}, {std::int64_t{1}}, {true, true}, {s, true, true}, {1.5f}, {i, i, i}};
    for (const auto& args : undeclared) {
        EXPECT_THROW(proxy->Call(KXToolset::CallbackMethod, args), JavaException) << SignatureText(args);
    }
    // The empty list is a declared form, so only the method name can be the cause here.
    EXPECT_THROW(proxy->Call("onComplete", {}), JavaException);
    EXPECT_EQ(proxy->calls().size(), std::size(declared));
}

// A bridge class as an SDK offers one: a static field holding the object
// whose instance methods do the work.
class JavaObjectMethodsTest : public testsupport::EngineTest {
protected:
    static constexpr const char* kBridge = "com.example.sdk.Bridge";

    void SetUp() override {
        EngineTest::SetUp();
        using T = JavaType;
        // Built as a mutable definition, since Method adds to it, and passed on as const once
        // complete, which is how the object shares it.
        auto impl = std::make_shared<JavaObjectDefinition>("com.example.sdk.BridgeImpl");
        impl->Method("take", {T::Int, T::Long, T::Boolean, T::Double, T::String},
                     [this](const JavaArgs& a) {
                         // Kept in the fixture so that a test can inspect the argument types as
                         // they arrived.
                         taken = a;
                         return JavaValue{};
                     })
            .Method("isReady", {T::String},
                    [](const JavaArgs& a) { return JavaValue{std::get<std::string>(a[0]) == "ok"}; })
            .Method("height", {}, [](const JavaArgs&) { return JavaValue{std::int32_t{720}}; })
            .Method("keys", {}, [](const JavaArgs&) { return JavaValue{std::string("{\"app_id\":\"1\"}")}; })
            .Method("show", {T::Int}, [](const JavaArgs&) { return JavaValue{std::string("one int")}; })
            .Method("show", {T::Int, T::Int}, [](const JavaArgs&) { return JavaValue{std::string("two ints")}; })
            .Method("pay", {T::String}, [](const JavaArgs&) { return JavaValue{true}; })
            .Method("fail", {}, [](const JavaArgs&) -> JavaValue {
                throw JavaException("java.lang.IllegalArgumentException", "bad");
            });
        object = std::make_shared<JavaObject>(std::shared_ptr<const JavaObjectDefinition>(impl));
        // engineCall is given as a function that reads the fixture's object, while version is a
        // fixed value. The lambdas hold this, so they must not be called once the fixture is gone.
        JavaRegistry::Install(JavaClassDefinition(kBridge)
                                  .StaticField("engineCall", [this] { return JavaValue{object}; })
                                  .StaticField("version", JavaValue{std::int32_t{3}}));
    }

    JavaObjectRef Bridge() { return JavaClass(kBridge).GetStatic<JavaObjectRef>("engineCall"); }

    JavaObjectRef object;
    JavaArgs taken;
};

TEST_F(JavaObjectMethodsTest, StaticFieldLeadsToAnObjectWhoseMethodsAreFoundByNameAndTypes) {
    JavaObjectRef bridge = Bridge();
    // Pointer equality: the field yields the very object that was installed, not a copy.
    ASSERT_EQ(bridge, object);
    EXPECT_EQ(bridge->className(), "com.example.sdk.BridgeImpl");
    EXPECT_EQ(JavaClass(kBridge).GetStatic<std::int32_t>("version"), 3);

    // The C++ argument types settle the match: int, 64-bit integer, bool, double and string
    // literal give exactly the declared Int, Long, Boolean, Double and String.
    bridge->CallMethod("take", 7, std::int64_t{1} << 40, true, 2.5, "text");
    EXPECT_EQ(taken, (JavaArgs{std::int32_t{7}, std::int64_t{1} << 40, true, 2.5, std::string("text")}));
    bridge->CallMethod("take", 0, std::int64_t{0}, false, 0.0, nullptr);  // a null String fits
    // The value arrives as Null, not as an empty String, so a method with a text parameter has to
    // expect both.
    EXPECT_EQ(TypeOf(taken[4]), JavaType::Null);

    EXPECT_TRUE(bridge->CallMethod<bool>("isReady", "ok"));
    EXPECT_FALSE(bridge->CallMethod<bool>("isReady", "no"));
    EXPECT_EQ(bridge->CallMethod<std::int32_t>("height"), 720);
    EXPECT_EQ(bridge->CallMethod<std::string>("keys"), "{\"app_id\":\"1\"}");
    EXPECT_EQ(bridge->CallMethod<std::string>("show", 1), "one int");
    EXPECT_EQ(bridge->CallMethod<std::string>("show", 1, 2), "two ints");
    bridge->CallMethod("pay", "order");  // a void call drops the boolean
}

TEST_F(JavaObjectMethodsTest, MissingFieldsAndMethodsFailAsJavaCalls) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* javaClass;
        const char* message;
    };
    // Numbers are not widened: 2 passed for a Long and 1.0f for a Double both end as a missing
    // method, with the types actually passed in the message.
    const Case cases[] = {
        {"missing field", [] { JavaClass(kBridge).GetStatic<JavaObjectRef>("other"); }, kNoSuchField,
         "java.lang.NoSuchFieldError: no static field com.example.sdk.Bridge.other"},
        {"field of another type", [] { JavaClass(kBridge).GetStatic<JavaObjectRef>("version"); }, kNoSuchField,
         "com.example.sdk.Bridge.version is int, not java.lang.Object"},
        {"missing method", [this] { Bridge()->CallMethod("login", 1); }, kNoSuchMethod,
         "no method com.example.sdk.BridgeImpl.login(int)"},
        {"an int where a long is declared", [this] { Bridge()->CallMethod("take", 1, 2, true, 1.0, "s"); },
         kNoSuchMethod, "com.example.sdk.BridgeImpl.take(int, int, boolean, double, java.lang.String)"},
        {"a float where a double is declared",
         [this] { Bridge()->CallMethod("take", 1, std::int64_t{2}, true, 1.0f, "s"); }, kNoSuchMethod,
         "take(int, long, boolean, float, java.lang.String)"},
        {"wrong result type", [this] { Bridge()->CallMethod<std::int32_t>("keys"); }, kNoSuchMethod,
         "com.example.sdk.BridgeImpl.keys returns java.lang.String, not int"},
        {"the method's own exception", [this] { Bridge()->CallMethod("fail"); }, "java.lang.IllegalArgumentException",
         "java.lang.IllegalArgumentException: bad"},
        {"a plain object has no methods", [] { std::make_shared<JavaObject>("com.example.Plain")->CallMethod("any"); },
         kNoSuchMethod, "no method com.example.Plain.any()"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.javaClass) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    std::string unattached;
    // Fetched on the main thread, which is attached, so that the refusal on the other thread comes
    // from the method call itself and not from reading the field.
    JavaObjectRef bridge = Bridge();
    OnOtherThread([&] {
        try {
            bridge->CallMethod<std::int32_t>("height");
        } catch (const JavaException& e) {
            unattached = e.what();
        }
    });
    EXPECT_EQ(unattached,
              "java.lang.IllegalStateException: thread not attached to the Java VM: com.example.sdk.BridgeImpl.height");
}

TEST_F(JavaObjectMethodsTest, ThePlayerClassHoldsTheCurrentActivity) {
    JavaClass player(EnginePlayer::ClassName);
    JavaObjectRef activity = player.GetStatic<JavaObjectRef>(EnginePlayer::CurrentActivityField);
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->className(), EnginePlayer::ActivityClassName);
    // A second lookup must give the same activity object, not a new one each time.
    EXPECT_EQ(JavaClass(EnginePlayer::ClassName).GetStatic<JavaObjectRef>(EnginePlayer::CurrentActivityField),
              activity);
}

}  // namespace
