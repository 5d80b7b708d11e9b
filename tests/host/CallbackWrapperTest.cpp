/*
 * Calls managed callbacks the way foreign code would and checks how long they stay reachable. In
 * the native family a wrapper gets an integer handle in a shared table, and foreign code sees only
 * a record made of a function pointer and that handle. Invoking the record looks the handle up,
 * runs the action, and releases the handle if the wrapper is transient. In the Android family the
 * wrapper is called by method name through a Java interface instead. Both families also have a
 * JSON kind that builds a record type from text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/InteropServices/AndroidJni/CallbackWrappers.h"
#include "host/InteropServices/PInvoke/CallbackWrapper.h"
#include "platform/android/JavaRegistry.h"
#include "platform/android/JavaVM.h"
#include "support/EngineTest.h"

namespace CallbackFixture {

// The JSON wrappers fill this from text. Fields pairs each JSON key with its member, so the
// member's type decides which values are accepted: a number for player is an error.
struct Score {
    std::string player;
    int points = 0;
    template <class V>
    void Fields(V& v) {
        v("player", player);
        v("points", points);
    }
};

}  // namespace CallbackFixture

namespace {

namespace native = Modules::Trellis::InteropServices::PInvoke;
namespace jni = Modules::Trellis::InteropServices::AndroidJni;
using CallbackFixture::Score;
using native::CallbackWrapperOptions;

class NativeCallbackTest : public testsupport::EngineTest {};

TEST_F(NativeCallbackTest, ATransientWrapperAnswersOneNativeCall) {
    int calls = 0;
    int last = 0;
    // Leaving out the options makes the wrapper transient. The tests that need more than one call
    // pass CallbackWrapperOptions::None.
    auto wrapper = std::make_shared<native::Int32CallbackWrapper>(engine::Action<std::int32_t>([&](std::int32_t v) {
        ++calls;
        last = v;
    }));
    EXPECT_TRUE(wrapper->IsTransient());
    native::Int32Callback record = native::Int32CallbackWrapperBase::ToRecord(wrapper);
    EXPECT_EQ(record.ptr, wrapper->ToIntPtr());
    wrapper.reset();  // the handle keeps it alive for the native side

    // The first call uses the handle up. The second finds no entry for it, logs a warning and
    // leaves the action alone, so last stays 41.
    record.callback(record.ptr, 41);
    record.callback(record.ptr, 42);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, 41);
    // The handle was the wrapper's last owner, so a count of zero shows that answering the call
    // also let the wrapper go.
    EXPECT_EQ(native::CallbackWrapper::AllocatedHandleCount(), 0);
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "unknown or released handle"));
}

TEST_F(NativeCallbackTest, APersistentWrapperAnswersUntilDisposed) {
    std::vector<std::string> seen;
    auto wrapper = std::make_shared<native::StringCallbackWrapper>(
        engine::Action<std::string>([&](std::string s) { seen.push_back(s); }), CallbackWrapperOptions::None);
    native::StringCallback record = wrapper->GetCallback();
    // While a handle is allocated, asking again returns the same one instead of adding another
    // table entry.
    EXPECT_EQ(wrapper->ToIntPtr(), record.ptr);
    record.callback(record.ptr, "a");
    record.callback(record.ptr, "b");
    // A null C string reaches the action as an empty string, which accounts for the third entry
    // expected below.
    record.callback(record.ptr, nullptr);
    wrapper->Dispose();
    record.callback(record.ptr, "after");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", ""}));
    wrapper->Dispose();                          // released at most once
    // Asking a disposed wrapper for its handle allocates a new one, so the wrapper can be used
    // again. That new handle needs the Dispose that follows, or it would stay in the table.
    EXPECT_NE(wrapper->ToIntPtr(), record.ptr);  // a fresh handle, never the old id
    wrapper->Dispose();
}

TEST_F(NativeCallbackTest, LookupsOfZeroUnknownAndForeignHandles) {
    // Zero means no wrapper. It gives null without a warning, unlike an unknown handle, which is
    // logged.
    EXPECT_EQ(native::CallbackWrapper::FromIntPtr<native::BooleanCallbackWrapperBase>(0), nullptr);
    EXPECT_TRUE(log->entries().empty());
    // Ids are never addresses: a made-up one is looked up and ignored.
    native::BooleanCallbackWrapperBase::Invoke(0x7fff0000, true);
    // The handle is logged in decimal: 0x7fff0000 is 2147418112.
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "unknown or released handle 2147418112"));

    bool ran = false;
    // Made persistent so that the release seen below can come only from the mismatch of kinds, not
    // from a transient call.
    auto voidWrapper = std::make_shared<native::VoidCallbackWrapper>(engine::Action<>([&] { ran = true; }),
                                                                     CallbackWrapperOptions::None);
    const std::intptr_t id = voidWrapper->ToIntPtr();
    native::BooleanCallbackWrapperBase::Invoke(id, true);  // another kind: released, ignored
    EXPECT_FALSE(voidWrapper->HasHandle());
    // The kind is right this time, but the handle has already been released, so the action still
    // does not run.
    native::VoidCallbackWrapperBase::Invoke(id);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "of another callback kind"));

    auto persistent = std::make_shared<native::VoidCallbackWrapper>(engine::Action<>([&] { ran = true; }),
                                                                    CallbackWrapperOptions::None);
    const std::intptr_t kept = persistent->ToIntPtr();
    // A matching lookup returns the wrapper itself and leaves a persistent handle in place, in
    // contrast to the mismatch above.
    EXPECT_EQ(native::CallbackWrapper::FromIntPtr<native::VoidCallbackWrapperBase>(kept), persistent);
    EXPECT_TRUE(persistent->HasHandle());
    persistent->Dispose();
}

TEST_F(NativeCallbackTest, RecordsWithoutAWrapperAndEmptyWrappers) {
    // Static, so that the lambda below can reach it without a capture. It then keeps its value
    // when the test is repeated in one process, hence the reset on the next line.
    static int staticCalls = 0;
    staticCalls = 0;
    auto record = native::BooleanCallback::ForStaticMethod([](std::intptr_t handle, bool) {
        EXPECT_EQ(handle, 0);
        ++staticCalls;
    });
    record.callback(record.ptr, true);
    EXPECT_EQ(staticCalls, 1);
    EXPECT_THROW(native::BooleanCallbackWrapperBase::ToRecord(nullptr), engine::ArgumentNullException);

    // No shared_ptr owns this wrapper, so a handle could not keep it alive, and asking for one
    // throws.
    native::BooleanCallbackWrapper onStack{engine::Action<bool>()};
    EXPECT_THROW(onStack.ToIntPtr(), engine::InvalidOperationException);
    auto empty = std::make_shared<native::BooleanCallbackWrapper>(engine::Action<bool>());
    auto r = empty->GetCallback();
    r.callback(r.ptr, true);  // no action: nothing
}

// Three texts arrive: a valid one, one that is not JSON, and one with a number where player needs
// a string. Only the first reaches the action, and the other two log one error each.
TEST_F(NativeCallbackTest, JsonTextIsReadIntoTheRecordAndBadTextIsDropped) {
    std::vector<Score> scores;
    auto wrapper = std::make_shared<native::JsonCallbackWrapper<Score>>(
        engine::Action<Score>([&](Score s) { scores.push_back(s); }), CallbackWrapperOptions::None);
    auto record = wrapper->GetCallback();
    record.callback(record.ptr, R"({"player":"pia","points":12})");
    record.callback(record.ptr, "{not json");
    record.callback(record.ptr, R"({"player":3})");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].player, "pia");
    EXPECT_EQ(scores[0].points, 12);
    EXPECT_EQ(log->messages(engine::LogType::Error).size(), 2u);
    wrapper->Dispose();
}

// Native callers cannot handle a C++ exception, so it has to end inside the callback. Two log
// entries remain: the exception itself, and an error saying where it happened.
TEST_F(NativeCallbackTest, AnActionThatThrowsIsLoggedNotThrownIntoNativeCode) {
    auto wrapper = std::make_shared<native::BooleanCallbackWrapper>(
        engine::Action<bool>([](bool) { throw std::runtime_error("handler broke"); }));
    auto record = wrapper->GetCallback();
    EXPECT_NO_THROW(record.callback(record.ptr, true));
    EXPECT_TRUE(log->Contains(engine::LogType::Exception, "handler broke"));
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "callback failed inside a native call"));
}

TEST_F(NativeCallbackTest, WorkerThreadsShareTheTableSafely) {
    std::atomic<int> persistentCalls{0};
    std::atomic<int> transientCalls{0};
    auto persistent = std::make_shared<native::Int32CallbackWrapper>(
        engine::Action<std::int32_t>([&](std::int32_t) { ++persistentCalls; }), CallbackWrapperOptions::None);
    auto record = persistent->GetCallback();
    // Keeps only the records. The wrappers are temporaries, so the handle table is all that holds
    // them until they are called.
    std::vector<native::Int32Callback> transients;
    for (int i = 0; i < 50; ++i) {
        transients.push_back(
            std::make_shared<native::Int32CallbackWrapper>(engine::Action<std::int32_t>([&](std::int32_t) {
                ++transientCalls;
            }))->GetCallback());
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) record.callback(record.ptr, i);
            // All four threads go through the same 50 handles. Of 200 calls, 50 must win and the
            // rest must find the handle gone, so looking up and releasing a transient handle has
            // to be one step.
            for (const auto& r : transients) r.callback(r.ptr, 0);
            // Wrappers made and answered off the main thread.
            auto local = std::make_shared<native::VoidCallbackWrapper>(engine::Action<>([&] { ++persistentCalls; }));
            auto lr = local->GetCallback();
            local.reset();
            lr.callback(lr.ptr);
        });
    }
    for (auto& t : threads) t.join();
    // Four threads make 100 calls each, and each adds one from its own local wrapper: 404.
    EXPECT_EQ(persistentCalls.load(), 4 * 100 + 4);
    EXPECT_EQ(transientCalls.load(), 50);
    persistent->Dispose();
    // Counts the transients, the local wrappers and the persistent one, so a handle leaked on a
    // worker thread shows up here.
    EXPECT_EQ(native::CallbackWrapper::AllocatedHandleCount(), 0);
}

// [SECTION] Android family

class AndroidCallbackTest : public testsupport::EngineTest {};

TEST_F(AndroidCallbackTest, EachKindAnswersOnCompleteThroughItsInterface) {
    std::vector<std::string> seen;
    auto b = std::make_shared<jni::BooleanCallbackWrapper>(
        engine::Action<bool>([&](bool v) { seen.push_back(v ? "true" : "false"); }));
    auto i = std::make_shared<jni::Int32CallbackWrapper>(
        engine::Action<std::int32_t>([&](std::int32_t v) { seen.push_back(std::to_string(v)); }));
    auto s = std::make_shared<jni::StringCallbackWrapper>(
        engine::Action<std::string>([&](std::string v) { seen.push_back("'" + v + "'"); }));
    auto v = std::make_shared<jni::VoidCallbackWrapper>(engine::Action<>([&] { seen.push_back("void"); }));
    b->CallMethod("onComplete", true);
    i->CallMethod("onComplete", 7);
    s->CallMethod("onComplete", "hi");
    // Null becomes an empty string here too, recorded as two quotes with nothing between them.
    s->CallMethod("onComplete", nullptr);
    v->CallMethod("onComplete");
    EXPECT_EQ(seen, (std::vector<std::string>{"true", "7", "'hi'", "''", "void"}));
    EXPECT_EQ(b->interfaceName(), engine::android::FoundationLibrary::BooleanCallbackInterface);
    // The call is checked against the interface: a number for a boolean parameter throws, and so
    // does a method name the interface lacks.
    EXPECT_THROW(b->CallMethod("onComplete", 3), engine::android::JavaException);
    EXPECT_THROW(v->CallMethod("onResult"), engine::android::JavaException);
}

TEST_F(AndroidCallbackTest, ANamedInterfaceAndAJavaThread) {
    // The interface has to be installed before the wrapper is made. The last check shows the
    // constructor throwing for a name that is not registered.
    engine::android::JavaRegistry::Install(engine::android::JavaInterfaceDefinition("com.example.OnFlag")
                                               .Method("onComplete", {engine::android::JavaType::Boolean}));
    std::atomic<int> calls{0};
    auto wrapper = std::make_shared<jni::BooleanCallbackWrapper>("com.example.OnFlag",
                                                                 engine::Action<bool>([&](bool) { ++calls; }));
    std::thread java([&] {
        engine::android::JavaVM::JavaThreadScope scope;
        wrapper->CallMethod("onComplete", false);
    });
    // The thread uses wrapper and calls by reference, so it must end before the count is read and
    // before they go out of scope.
    java.join();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_THROW(jni::BooleanCallbackWrapper("com.example.Missing", engine::Action<bool>()),
                 engine::android::JavaException);
}

TEST_F(AndroidCallbackTest, JsonWrapperParsesOnlyWithAnAction) {
    std::vector<Score> scores;
    auto wrapper =
        std::make_shared<jni::JsonCallbackWrapper<Score>>(engine::Action<Score>([&](Score s) { scores.push_back(s); }));
    wrapper->CallMethod("onComplete", R"({"player":"oda","points":3})");
    // Valid JSON but not an object, so it is reported as an error and adds no score.
    wrapper->CallMethod("onComplete", "[]");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].player, "oda");

    EXPECT_TRUE(log->Contains(engine::LogType::Error, "expected an object, found array"));

    auto idle = std::make_shared<jni::JsonCallbackWrapper<Score>>(engine::Action<Score>());
    // The error from the array above is still in the log and would spoil the check for an empty
    // one.
    log->Clear();
    // Without an action the text is not parsed at all. Otherwise this malformed text would have
    // logged an error.
    idle->CallMethod("onComplete", "{not json");
    EXPECT_TRUE(log->entries().empty());
}

}  // namespace
