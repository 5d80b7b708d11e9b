#include <gtest/gtest.h>

#include "platform/android/JavaCallLog.h"
#include "platform/android/JavaClass.h"
#include "platform/android/KXDeviceStandIns.h"
#include "platform/android/KXStoreStandIn.h"
#include "platform/android/KXToolset.h"
#include "support/EngineTest.h"
#include "support/JavaCallRecorder.h"

using namespace engine;
using namespace engine::android;
using testsupport::RecordingProxy;

namespace {

using S = KXDeviceStandIns;
using Store = KXStoreStandIn;

// GoogleTest builds a new fixture object for each test, so the proxies below start with no
// recorded calls every time.
class KXStandInsTest : public testsupport::EngineTest {
protected:
    // A separate recorder per call lets a test tell the answer paths apart by which proxy holds
    // the call, since they share one interface and one callback method name.
    std::shared_ptr<RecordingProxy> NewProxy() {
        return std::make_shared<RecordingProxy>(KXToolset::CallbackInterface);
    }

    // The store's four answer paths, registered as the game's bridge does.
    void RegisterStoreCallbacks() {
        // The four arguments have the same type, so swapping two of them would still compile and
        // would show up as an answer on the wrong proxy. Keep the order product, success, failure,
        // restore.
        JavaClass(KXToolset::StoreClass)
            .CallStatic(Store::RegisterCallbacks, onProduct, onSuccess, onFailed, onRestore);
    }

    // These hear nothing until RegisterStoreCallbacks hands them over. The fixture keeps its own
    // shared reference, so recorded calls stay readable after the store has dropped its
    // registration.
    std::shared_ptr<RecordingProxy> onProduct = NewProxy();
    std::shared_ptr<RecordingProxy> onSuccess = NewProxy();
    std::shared_ptr<RecordingProxy> onFailed = NewProxy();
    std::shared_ptr<RecordingProxy> onRestore = NewProxy();
};

TEST_F(KXStandInsTest, StoreAnswersAPurchaseAsTheUserCancelling) {
    RegisterStoreCallbacks();
    JavaClass store(KXToolset::StoreClass);
    // Nothing was scripted for this product, so it gets the default answer, a cancelled purchase.
    store.CallStatic(Store::PurchaseProduct, "coins_pack_1", "reward_7");

    // CallsOf narrows the log to one class and method, so the registration made beforehand cannot
    // affect the count.
    auto calls = JavaCallLog::CallsOf(KXToolset::StoreClass, Store::PurchaseProduct);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (JavaArgs{std::string("coins_pack_1"), std::string("reward_7")}));
    EXPECT_TRUE(onFailed->calls().empty());  // the store answers later, not inside the call

    engine->RunFrame();
    auto failed = onFailed->calls();
    // An ASSERT, not an EXPECT: the lines below index failed[0], which must not happen on an empty
    // list.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].method, KXToolset::CallbackMethod);
    EXPECT_EQ(failed[0].args, (JavaArgs{std::string("coins_pack_1"), std::string("reward_7")}));
    // RunFrame is called on the test's own thread, and the answer has to arrive on that same
    // thread.
    EXPECT_EQ(failed[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(onSuccess->calls().empty());
    EXPECT_TRUE(log->Contains(LogType::Log, "KXStoreManager: purchase of \"coins_pack_1\": cancelled"));

    // A null reward id crosses as null, both ways.
    store.CallStatic(Store::PurchaseProduct, "coins_pack_2", nullptr);
    // One frame is enough for the answer; the second shows that it is not given twice. The total
    // of 2 is the first purchase's answer plus this one.
    engine->RunFrames(2);
    ASSERT_EQ(onFailed->calls().size(), 2u);
    EXPECT_EQ(onFailed->calls()[1].args, (JavaArgs{std::string("coins_pack_2"), JavaValue{}}));
}

TEST_F(KXStandInsTest, StoreSellsAScriptedProductThroughThePurchaseSuccessPath) {
    RegisterStoreCallbacks();
    // Scripts are kept per product id: "no_ads" is bought, while "coins_pack_1", asked for in the
    // same frame, still gets the default cancellation.
    Store::ScriptPurchase("no_ads", Store::PurchaseAnswer::Purchase);
    JavaClass store(KXToolset::StoreClass);
    store.CallStatic(Store::PurchaseProduct, "no_ads", "");
    store.CallStatic(Store::PurchaseProduct, "coins_pack_1", "");
    engine->RunFrame();
    ASSERT_EQ(onSuccess->calls().size(), 1u);
    // The success path passes four arguments where the failure path passes two. The integers are
    // spelled as std::int32_t because the comparison covers the type an argument holds as well as
    // its value.
    EXPECT_EQ(onSuccess->calls()[0].args,
              (JavaArgs{std::string("no_ads"), std::string(""), std::int32_t{Store::kPurchased}, std::int32_t{0}}));
    ASSERT_EQ(onFailed->calls().size(), 1u);
    EXPECT_EQ(std::get<std::string>(onFailed->calls()[0].args[0]), "coins_pack_1");
    EXPECT_TRUE(onProduct->calls().empty());
    EXPECT_TRUE(onRestore->calls().empty());

    // Without callbacks the store has nobody to answer; the script ends with the static state.
    StaticState::ResetAll();
    // The call itself is still accepted. With both the registration and the script gone, the
    // success count stays at the 1 reached before the reset.
    JavaClass(KXToolset::StoreClass).CallStatic(Store::PurchaseProduct, "no_ads", "");
    engine->RunFrame();
    EXPECT_EQ(onSuccess->calls().size(), 1u);
}

TEST_F(KXStandInsTest, EveryStandInRecordsItsCallsWithTypedArgumentsAndAnswersAsADesktop) {
    // One proxy serves as all three sharing callbacks, because whichever of them were called the
    // test would fail.
    auto callback = NewProxy();
    // One call and what it gives back. A result of {} is a null JavaValue, expected from methods
    // with nothing to return; other results must match in type too, so a bool true is not the same
    // as an integer 1.
    struct Case {
        const char* className;
        const char* method;
        JavaArgs args;
        JavaValue result;
    };
    const std::string t = "t";
    // A string array crosses as a single argument: {ids} is an argument list of length one, not
    // two texts.
    const JavaStringArray ids{"a", "b"};
    const Case cases[] = {
        {KXToolset::StoreClass, Store::RequestProducts, {ids}, {}},
        {KXToolset::StoreClass, Store::SetConsumableProducts, {ids}, {}},
        {KXToolset::StoreClass, Store::SetSubscriptions, {JavaStringArray{}}, {}},
        {KXToolset::StoreClass, Store::SetDeveloperPayload, {std::string("{\"app_version\":\"1.0\"}")}, {}},
        {KXToolset::StoreClass, Store::RestorePurchases, {}, {}},
        {KXToolset::StoreClass, Store::IsAvailableProduct, {t}, true},
        {KXToolset::StoreClass, Store::CanMakePurchase, {}, true},
        {KXToolset::StoreClass, Store::IsPurchaseHistorySupported, {}, true},
        {KXToolset::StoreClass, Store::LocalizedPriceProduct, {t}, std::string()},
        {KXToolset::StoreClass, Store::PriceCurrencyCodeProduct, {t}, std::string()},
        {KXToolset::StoreClass, Store::LocalizedTitleProduct, {t}, std::string()},
        {KXToolset::StoreClass, Store::LocalizedDescriptionProduct, {t}, std::string()},
        {KXToolset::StoreClass, Store::RealPriceProduct, {t}, std::string()},
        {KXToolset::NotificationClass,
         S::NotificationInit,
         {t, JavaValue{}, t, std::int32_t{-16777216}, std::int32_t{0}},
         {}},
        {KXToolset::NotificationClass,
         S::ScheduleLocalNotification,
         {std::string("daily"), std::string("n1"), t, t, std::int64_t{1768478400000}, std::int32_t{3}},
         {}},
        {KXToolset::NotificationClass, S::CancelAllLocalNotificationWithKey, {std::string("daily")}, {}},
        {KXToolset::VibrationClass, S::PlayVibration, {std::int64_t{40}, std::int32_t{255}}, {}},
        {KXToolset::VibrationClass, S::IsAnyVibrationAvailable, {}, false},
        {KXToolset::VibrationClass, S::IsVibrationAvailable, {std::int32_t{103}}, false},
        {KXToolset::SharingClass, S::SharingInit, {callback, callback, callback}, {}},
        {KXToolset::SharingClass,
         S::Share,
         {JavaValue{}, std::string("Beat me"), std::string("https://example.com/i")},
         {}},
        {KXToolset::SharingClass, S::OpenInstagramLink, {std::string("https://example.com/p")}, {}},
        {KXToolset::CountryCodeClass, S::LocalPlayerCountryCode, {}, std::string("US")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + SignatureText(c.args));
        // CallStaticWith takes a ready argument list, so one loop can make calls with any number
        // and mix of arguments, where CallStatic takes them as separate C++ values.
        JavaValue result = JavaClass(c.className).CallStaticWith(c.method, c.args);
        EXPECT_EQ(result, c.result);
        auto calls = JavaCallLog::Calls();
        ASSERT_FALSE(calls.empty());
        // New calls go to the end of the log, so back() is the one made in this round.
        EXPECT_EQ(calls.back().className, c.className);
        EXPECT_EQ(calls.back().method, c.method);
        EXPECT_EQ(calls.back().args, c.args);
    }
    // Each row leaves exactly one entry. This can hold only while the table has no more rows than
    // JavaCallLog::kCapacity, because beyond that the oldest entries are dropped.
    EXPECT_EQ(JavaCallLog::Calls().size(), std::size(cases));
    // Gives a deferred answer the time to arrive before the test claims that none came.
    engine->RunFrames(2);
    EXPECT_TRUE(callback->calls().empty());  // no share sheet answers on a desktop
    EXPECT_TRUE(log->Contains(LogType::Log, "KXNotificationManager: cancelled every notification of \"daily\""));
}

TEST_F(KXStandInsTest, ScriptedVibratorAndCountrySettingChangeTheAnswers) {
    JavaClass vibration(KXToolset::VibrationClass);
    JavaClass country(KXToolset::CountryCodeClass);
    S::SetVibratorPresent(true);
    S::SetCountryCode("BY");
    EXPECT_TRUE(vibration.CallStatic<bool>(S::IsAnyVibrationAvailable));
    // The vibrator setting decides the answer here; without one, the table in the test above
    // expects false.
    EXPECT_TRUE(vibration.CallStatic<bool>(S::IsVibrationAvailable, 1));
    EXPECT_EQ(country.CallStatic<std::string>(S::LocalPlayerCountryCode), "BY");
    // Both settings go back to their defaults together, and the JavaClass objects made before the
    // reset remain usable.
    StaticState::ResetAll();
    EXPECT_FALSE(vibration.CallStatic<bool>(S::IsAnyVibrationAvailable));
    EXPECT_EQ(country.CallStatic<std::string>(S::LocalPlayerCountryCode), S::kDefaultCountryCode);
}

TEST_F(KXStandInsTest, CallsOutsideTheDeclaredParameterListsOrClassesFail) {
    struct Case {
        const char* what;
        // Wrapped in a function so that the exception is thrown inside the loop's try block and
        // not while the table is being built.
        std::function<void()> call;
        const char* javaClass;
    };
    // Methods are matched by exact parameter types, without widening: PlayVibration takes a 64-bit
    // length and a 32-bit second value, so a plain 40 finds no method. In the same way a single
    // text does not stand for an array of one. The last row fails earlier than the others, in the
    // JavaClass constructor, hence its different exception class.
    const Case cases[] = {
        {"a vibration length as int, not long",
         [] { JavaClass(KXToolset::VibrationClass).CallStatic(S::PlayVibration, 40, 255); }, kNoSuchMethod},
        {"a purchase without the reward id",
         [] { JavaClass(KXToolset::StoreClass).CallStatic(Store::PurchaseProduct, "p"); }, kNoSuchMethod},
        {"products as one text", [] { JavaClass(KXToolset::StoreClass).CallStatic(Store::RequestProducts, "a"); },
         kNoSuchMethod},
        {"a method of another class", [] { JavaClass(KXToolset::SharingClass).CallStatic(Store::CanMakePurchase); },
         kNoSuchMethod},
        {"a class nobody defined", [] { JavaClass("com.kxtoolset.KXRatePopupManager.KXRatePopupManager"); },
         kClassNotFound},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only if the call returned normally. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), c.javaClass) << c.what;
        }
    }
    EXPECT_TRUE(JavaCallLog::Calls().empty());  // refused calls reach no stand-in
}

TEST_F(KXStandInsTest, TheCallLogKeepsOnlyTheLatestCalls) {
    JavaClass vibration(KXToolset::VibrationClass);
    const int extra = 5;
    for (int i = 0; i < static_cast<int>(JavaCallLog::kCapacity) + extra; ++i) {
        // The explicit std::int64_t is needed to match the declared parameter list; a plain int
        // would be refused and never logged.
        vibration.CallStatic(S::PlayVibration, std::int64_t{i}, 1);
    }
    auto calls = JavaCallLog::Calls();
    ASSERT_EQ(calls.size(), JavaCallLog::kCapacity);
    // The loop logs the values 0 to kCapacity + 4. The first five, 0 to 4, have been pushed out,
    // so the front holds 5 and the back holds kCapacity + 4.
    EXPECT_EQ(calls.front().args[0], JavaValue{std::int64_t{extra}});
    EXPECT_EQ(calls.back().args[0], JavaValue{std::int64_t{JavaCallLog::kCapacity + extra - 1}});
}

}  // namespace
