#include <atomic>
#include <thread>

#include "framework/device/DeviceInfo.h"
#include "framework/networking/ReachabilityHandler.h"
#include "monetization/KXStoreManager.h"
#include "platform/android/JavaCallLog.h"
#include "platform/android/KXStoreStandIn.h"
#include "platform/android/KXToolset.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "support/EngineTest.h"

using engine::android::JavaCallLog;
using engine::android::KXToolset;

namespace {

class KXStoreManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->SetFixedStep(0.25);
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        KXStoreManager::OnReceiveProduct += [this](const std::string& id, bool valid) {
            events.push_back("product " + id + (valid ? " valid" : " invalid"));
        };
        KXStoreManager::OnAllProductsReceived += [this] { events.push_back("all"); };
        KXStoreManager::OnPurchaseSuccessful += [this](const PurchaseCallbackInfo& p) {
            // The parts are product, reward, transaction and state, then signature and purchase
            // data with nothing between them. With both of these empty the text ends in a slash,
            // as in "bought gems/r/t-1/Restored/".
            events.push_back("bought " + p.productID + "/" + p.rewardID + "/" + p.transactionID + "/" +
                             engine::EnumToString(p.transactionState) + "/" + p.dataAndroid.signature +
                             p.dataAndroid.purchaseDataJson);
        };
        KXStoreManager::OnPurchaseFailed += [this](const std::string& id, const std::string& reward) {
            events.push_back("failed " + id + "/" + reward);
        };
        KXStoreManager::OnRestoreComplete += [this](bool ok) { events.push_back(ok ? "restored" : "not restored"); };
    }
    std::vector<engine::android::JavaCall> Calls(const char* method) {
        return JavaCallLog::CallsOf(KXToolset::StoreClass, method);
    }
    std::vector<std::string> events;
};

TEST_F(KXStoreManagerTest, ProductAnswersAreCountedAndTheLastExpectedOneRaisesAllReceived) {
    KXStoreManager::RequestProducts({"a", "b", "c"});
    auto calls = Calls("KXStoreManagerRequestProducts");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<engine::android::JavaStringArray>(calls[0].args[0]),
              (engine::android::JavaStringArray{"a", "b", "c"}));
    // No frames run here, so the store's own answers do not mix with these. Three requested
    // products count down 3, 2, 1, 0, and reaching 0 raises "all" after the third product event. A
    // fourth answer is still passed on and takes the count to -1 without raising it again.
    KXStoreManager::ReceiveProduct("a", true);
    KXStoreManager::ReceiveProduct("b", false);
    KXStoreManager::ReceiveProduct("c", true);
    KXStoreManager::ReceiveProduct("d", true);
    EXPECT_EQ(events, (std::vector<std::string>{"product a valid", "product b invalid", "product c valid", "all",
                                                "product d valid"}));
    EXPECT_EQ(KXStoreManager::InAppsToInitCount(), -1);
}

TEST_F(KXStoreManagerTest, ProductAnswersFromTwoThreadsAreEachCounted) {
    // The handlers from SetUp append to a plain vector, which two threads must not do at once. The
    // atomic counter takes their place.
    KXStoreManager::OnReceiveProduct.Clear();
    KXStoreManager::OnAllProductsReceived.Clear();
    std::atomic<int> all = 0;
    KXStoreManager::OnAllProductsReceived += [&all] { ++all; };
    constexpr int kEach = 2000;
    KXStoreManager::RequestProducts(std::vector<std::string>(2 * kEach, "p"));
    auto answer = [] {
        for (int i = 0; i < kEach; ++i) KXStoreManager::ReceiveProduct("p", true);
    };
    std::thread native(answer);
    answer();
    native.join();
    // 4000 products are requested and each thread answers 2000. A lost decrement would leave the
    // count above 0, and the last answer, from whichever thread, must be alone in raising the
    // event.
    EXPECT_EQ(KXStoreManager::InAppsToInitCount(), 0);
    EXPECT_EQ(all, 1);
}

TEST_F(KXStoreManagerTest, AnOfflineRequestGoesOutOnceWhenTheNetworkComesBack) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto& reachability = Modules::Networking::ReachabilityHandler::Instance();
    // Taken before the offline request, so the check at the end shows that the handler waiting for
    // the network was removed again.
    int handlers = reachability.NetworkReachabilityStatusChanged.Count();
    KXStoreManager::RequestProducts({"a", "b"});
    EXPECT_TRUE(Calls("KXStoreManagerRequestProducts").empty());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // Eight frames of 0.25 seconds give two seconds for the change to be noticed. The network then
    // goes and returns once more, to show that the request is not repeated.
    engine->RunFrames(8);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    engine->RunFrames(8);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine->RunFrames(8);
    EXPECT_EQ(Calls("KXStoreManagerRequestProducts").size(), 1u);
    // Counted once: the store's two answers bring it to 0 exactly once.
    EXPECT_EQ(KXStoreManager::InAppsToInitCount(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"product a valid", "product b valid", "all"}));
    EXPECT_EQ(reachability.NetworkReachabilityStatusChanged.Count(), handlers);
}

TEST_F(KXStoreManagerTest, OutgoingCallsCarryTheirArgumentsAndGetTheFixedAnswers) {
    EXPECT_FALSE(KXStoreManager::IsInitialized());
    // This query initializes the manager by itself, which the next line shows.
    EXPECT_TRUE(KXStoreManager::IsAvailableProduct("gems"));
    EXPECT_TRUE(KXStoreManager::IsInitialized());
    std::string deviceId;
    DeviceInfo::RequestDeviceId([&](const std::string& id) { deviceId = id; });
    EXPECT_EQ(KXStoreManager::DeviceId(), deviceId);
    EXPECT_TRUE(KXStoreManager::CanMakePurchase());
    EXPECT_TRUE(KXStoreManager::IsPurchaseHistorySupported());
    // The six queries share one signature, so one loop over function pointers checks them all.
    // Each gives an empty text for this product.
    for (auto query : {&KXStoreManager::LocalizedPriceProduct, &KXStoreManager::PriceCurrencyCodeProduct,
                       &KXStoreManager::CountryCodeProduct, &KXStoreManager::LocalizedTitleProduct,
                       &KXStoreManager::LocalizedDescriptionProduct, &KXStoreManager::RealPriceProduct}) {
        EXPECT_EQ(query("gems"), "");
    }
    KXStoreManager::SetPurchaseDeveloperPayload({{KXStoreManager::DEVELOPER_PAYLOAD_APP_VERSION, "1.2"},
                                                 {KXStoreManager::DEVELOPER_PAYLOAD_FIELD_AD_ID, "x\"y"}});
    KXStoreManager::PurchaseProduct("gems", std::nullopt);
    KXStoreManager::PurchaseProduct("coins", std::string("r1"));
    KXStoreManager::RestorePurchases();
    EXPECT_TRUE(events.empty());  // nothing is raised by the calls themselves
    engine->RunFrames(3);
    // The desktop store answers later: nothing is scripted to sell or be owned.
    EXPECT_EQ(events, (std::vector<std::string>{"failed gems/", "failed coins/r1", "not restored"}));

    auto payload = Calls("KXStoreManagerSetDeveloperPayload");
    ASSERT_EQ(payload.size(), 1u);
    // The version was given first but advertising_id comes first here, in alphabetical order, and
    // the quote inside the value is escaped.
    EXPECT_EQ(std::get<std::string>(payload[0].args[0]), R"({"advertising_id":"x\"y","app_version":"1.2"})");
    auto purchases = Calls("KXStoreManagerPurchaseProduct");
    ASSERT_EQ(purchases.size(), 2u);
    // A purchase without a reward passes no value to Java, not an empty string. In the failure
    // event above, the same missing reward shows as an empty text.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(purchases[0].args[1]));
    EXPECT_EQ(std::get<std::string>(purchases[1].args[1]), "r1");
    EXPECT_EQ(Calls("KXStoreManagerRestorePurchases").size(), 1u);
    // Several calls have used the store by now, yet the callbacks were registered a single time.
    EXPECT_EQ(Calls("KXStoreManagerRegisterCallbacks").size(), 1u);
}

// The four entry points are handed over once; the store's answers reach the
// game on the main thread, whichever thread gave them.
TEST_F(KXStoreManagerTest, TheStoreAnswersThroughTheHandedOverEntryPoints) {
    using engine::android::KXStoreStandIn;
    // The answers are scripted before anything is requested: "b" will come back invalid, and the
    // two owned products will be restored as purchases.
    KXStoreStandIn::ScriptUnknownProduct("b");
    KXStoreStandIn::ScriptOwned("gems");
    KXStoreStandIn::ScriptOwned("noads");
    // Filled by three product answers and one restore result, which makes the four entries
    // expected at the end. Purchases are not recorded here.
    std::vector<bool> onMain;
    KXStoreManager::OnReceiveProduct +=
        [&](const std::string&, bool) { onMain.push_back(engine::Engine::IsMainThread()); };
    KXStoreManager::OnRestoreComplete += [&](bool) { onMain.push_back(engine::Engine::IsMainThread()); };
    KXStoreManager::Initialize();
    KXStoreManager::Initialize();
    KXStoreManager::RequestProducts({"a", "b", "c"});
    KXStoreManager::RestorePurchases();
    EXPECT_EQ(Calls("KXStoreManagerRegisterCallbacks").size(), 1u);
    EXPECT_TRUE(events.empty());
    engine->RunFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"product a valid", "product b invalid", "product c valid", "all",
                                                "bought gems///Restored/", "bought noads///Restored/", "restored"}));
    EXPECT_EQ(onMain, std::vector<bool>(4, true));
}

TEST_F(KXStoreManagerTest, NativeAnswersAreRaisedWithEmptyAndroidData) {
    // These calls raise their events directly, so no frames are run. The null passed for "coins"
    // is accepted, and its reward and transaction come out as empty texts.
    KXStoreManager::PurchaseSuccessful({"gems", "r", "t-1", 3, 7});
    KXStoreManager::PurchaseSuccessfulAndroid("coins", nullptr, 1, 0);
    KXStoreManager::PurchaseFailed("gems", "r");
    KXStoreManager::RestoreComplete(true);
    EXPECT_EQ(events, (std::vector<std::string>{"bought gems/r/t-1/Restored/", "bought coins///Purchased/",
                                                "failed gems/r", "restored"}));
}

}  // namespace
