/*
 * Drives a ShopManager with four items through start-up, product data, purchases, failures and a
 * restore. Calls going out to the store are read back from the Java call log, and the store's
 * answers are made by calling the KXStoreManager callbacks directly. Handlers added in SetUp write
 * a line to one shared trace for each event they hear, so a test can check which events were
 * raised and in what order. Product data has to arrive before a purchase, which is why the
 * purchase tests begin with ReceiveAll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CustomPrefs.h"
#include "guikit/BundlePrefix.h"
#include "monetization/KXStoreManager.h"
#include "platform/android/JavaCallLog.h"
#include "platform/android/KXStoreStandIn.h"
#include "platform/android/KXToolset.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progression/EconomyFixture.h"
#include "progression/ShopItemCurrency.h"
#include "progression/ShopItemNoAds.h"
#include "progression/ShopItemSubscription.h"
#include "progression/ShopManager.h"

using namespace engine;
using engine::android::JavaCallLog;
using engine::android::JavaStringArray;
using engine::android::KXStoreStandIn;
using engine::android::KXToolset;
using S = KXTransactionState;

namespace {

class ShopManagerTest : public economytest::EconomyTest {
protected:
    // The shop object stays inactive while its items are built and is switched on last, so the
    // manager starts with the whole list in place. The switch to a release build comes after that,
    // because the duplicate warning raised at start-up shows in development builds only.
    void SetUp() override {
        EconomyTest::SetUp();
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        GameObject* go = GameObject::Create("Shop");
        go->SetActive(false);
        shop = go->AddComponent<ShopManager>();
        coins = Add<ShopItemCurrency>(go, ShopItemType::CoinsSmall, "coins.pack.small", 3, true);
        noAds = Add<ShopItemNoAds>(go, ShopItemType::NoAds, "no.ads", 5, false);
        weekly = Add<ShopItemSubscription>(go, ShopItemType::SubscriptionWeekly, "sub.week", 2, false);
        // Same type as coins but another id. This makes the start-up duplicate warning appear and
        // lets a test see which of the two a lookup by type returns.
        duplicate = Add<ShopItemCurrency>(go, ShopItemType::CoinsSmall, "coins.other", 1, true);
        go->SetActive(true);
        Debug::SetDebugBuild(false);  // analytics only leave release builds
        ShopItem::OnItemPurchasedStatic() +=
            Action<ShopItem*>([this](ShopItem* i) { trace.push_back("static " + i->shopItemID); });
        ShopItemSubscription::OnSubscriptionActive() += Action<>([this] { trace.push_back("subscription"); });
        ShopManager::OnTransactionCompleted() += Action<>([this] { trace.push_back("transaction"); });
        for (ShopItem* item : std::initializer_list<ShopItem*>{coins, noAds, weekly, duplicate}) {
            item->OnItemPurchased +=
                Action<ShopItem*>([this](ShopItem* i) { trace.push_back("bought " + i->shopItemID); });
            item->OnItemPurchaseFailed +=
                Action<ShopItem*>([this](ShopItem* i) { trace.push_back("failed " + i->shopItemID); });
        }
    }

    // Builds one item as a child of the still inactive shop, so its fields are filled in before it
    // wakes. Items join availableInApps in the order of the calls, and the expected id lists
    // follow that order.
    template <class T>
    T* Add(GameObject* parent, ShopItemType type, const char* id, int tier, bool consumable) {
        GameObject* go = GameObject::Create(id);
        go->transform()->SetParent(parent->transform());
        T* item = go->AddComponent<T>();
        item->type = type;
        item->shopItemID = id;
        item->priceTier = tier;
        item->isConsumable = consumable;
        // The constexpr branch drops this assignment for the other item classes, so the template
        // compiles for them without a subscriptionType member.
        if constexpr (std::is_same_v<T, ShopItemSubscription>) item->subscriptionType = SubscriptionItemType::Week;
        shop->availableInApps.emplace_back(item);
        return item;
    }

    static std::vector<engine::android::JavaCall> Calls(const char* method) {
        return JavaCallLog::CallsOf(KXToolset::StoreClass, method);
    }
    // Reports each of the four products with true. A report with false leaves an item without
    // data, as the product data test shows.
    void ReceiveAll() {
        for (ShopItem* item : std::initializer_list<ShopItem*>{coins, noAds, weekly, duplicate})
            KXStoreManager::ReceiveProduct(item->ProductID().c_str(), true);
    }
    // Goes through the store's success callback whatever the state is, so S::Failed here means a
    // success answer that carries a failed state. PurchaseFailed is a separate callback.
    static void Succeed(ShopItem* item, S state) {
        KXStoreManager::PurchaseSuccessfulAndroid(item->ProductID().c_str(), "", static_cast<int>(state), 0);
    }

    ShopManager* shop = nullptr;
    ShopItemCurrency* coins = nullptr;
    ShopItemNoAds* noAds = nullptr;
    ShopItemSubscription* weekly = nullptr;
    ShopItemCurrency* duplicate = nullptr;
    // Event lines in the order they were raised, for all four items together. Tests clear it
    // before a step when they compare the whole list.
    std::vector<std::string> trace;
};

TEST_F(ShopManagerTest, StartUpRegistersTheCatalogueWithTheStore) {
    EXPECT_TRUE(log->Contains(LogType::Warning, "Duplicated shop items in ShopManager AvailableInApps list!"));
    // Two items share this type, and the lookup gives the first one in the list.
    EXPECT_EQ(shop->ShopItemByType(ShopItemType::CoinsSmall), coins);
    Debug::SetDebugBuild(true);  // warnings show in development builds only
    EXPECT_EQ(shop->ShopItemByType(ShopItemType::GemsLarge), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Warning, "ShopManager does not contain item with type GemsLarge"));

    const std::string prefix = BundlePrefix::PrefixInAppPurchaseID();
    // Puts the bundle prefix before each short id, since the store is given full product ids:
    // "sub.week" is expected as the prefix followed by sub.week.
    auto ids = [&](std::vector<const char*> names) {
        JavaStringArray out;
        for (const char* n : names) out.push_back(prefix + n);
        return out;
    };
    ASSERT_EQ(Calls(KXStoreStandIn::SetSubscriptions).size(), 1u);
    EXPECT_EQ(std::get<JavaStringArray>(Calls(KXStoreStandIn::SetSubscriptions)[0].args[0]), ids({"sub.week"}));
    // The duplicate loses only the lookup by type. Its own product id still goes to the store,
    // both here and in the product request below.
    EXPECT_EQ(std::get<JavaStringArray>(Calls(KXStoreStandIn::SetConsumableProducts)[0].args[0]),
              ids({"coins.pack.small", "coins.other"}));
    EXPECT_EQ(std::get<JavaStringArray>(Calls(KXStoreStandIn::RequestProducts)[0].args[0]),
              ids({"coins.pack.small", "no.ads", "sub.week", "coins.other"}));
    ASSERT_EQ(Calls(KXStoreStandIn::SetDeveloperPayload).size(), 1u);
    const auto payload =
        nlohmann::json::parse(std::get<std::string>(Calls(KXStoreStandIn::SetDeveloperPayload)[0].args[0]));
    // The whole object is compared, so an added or missing key fails the test, while the order of
    // the keys makes no difference.
    EXPECT_EQ(payload, (nlohmann::json{{"advertising_id", "00000000-0000-0000-0000-000000000000"},
                                       {"app_version", Application::version()},
                                       {"os_version", ""}}));
}

TEST_F(ShopManagerTest, ProductDataArrivesOnceAndAllReceivedIsRaisedOnce) {
    int allReceived = 0, priceChanges = 0;
    ShopManager::OnAllProductsReceived() += Action<>([&] { ++allReceived; });
    coins->OnPriceChanged += Action<ShopItem*>([&](ShopItem*) { ++priceChanges; });
    EXPECT_FALSE(coins->TryBuy());  // no data yet
    // An answer with false must neither mark the item as received nor count towards all products
    // being there.
    KXStoreManager::ReceiveProduct(coins->ProductID().c_str(), false);
    EXPECT_FALSE(coins->IsDataReceived());
    ReceiveAll();
    // The second round repeats known data and must be silent: one price change and one
    // all-received event, although eight good answers came in.
    ReceiveAll();
    EXPECT_TRUE(coins->IsDataReceived());
    EXPECT_EQ(priceChanges, 1);
    EXPECT_EQ(allReceived, 1);
    // The price comes from the tier: tier 3 gives $2.99 and, on the next line, tier 5 gives $4.99.
    EXPECT_EQ(coins->PriceString(), "$2.99");  // no store price text here
    EXPECT_EQ(noAds->PriceString(), "$4.99");
}

TEST_F(ShopManagerTest, PurchasesGrantAsTheirKindsSay) {
    ReceiveAll();
    // A coin pack completes every time and sends its own event when purchased.
    ASSERT_TRUE(coins->TryBuy());
    Succeed(coins, S::Purchased);
    ASSERT_TRUE(coins->TryBuy());
    Succeed(coins, S::Purchased);
    // Tier 3 costs 2.99, so two completed packs make 5.98 spent and two purchases counted.
    EXPECT_FLOAT_EQ(statistics->SpendBucks(), 2 * 2.99f);
    EXPECT_EQ(statistics->InAppPurchasesCount(), 2);
    const auto names = EventNames();
    // The event name is built from the item id with its dots turned into underscores:
    // coins.pack.small becomes purchase_coins_pack_small.
    EXPECT_EQ(std::count(names.begin(), names.end(), "purchase_coins_pack_small"), 2);

    // The no-ads pack grants once; a second completion finds it bought.
    trace.clear();
    noAds->TryBuy();
    Succeed(noAds, S::Purchased);
    noAds->TryBuy();
    Succeed(noAds, S::Purchased);
    EXPECT_TRUE(CustomPrefs::GetBool("is_no_ads_bought"));
    EXPECT_EQ(CustomPrefs::GetInt(noAds->ProductID()), 1);
    // Both answers end in a transaction, but only the first one grants. The count under the
    // product id therefore stays 1, and the total rises from 2 to 3 rather than to 4.
    EXPECT_EQ(trace, (std::vector<std::string>{"bought no.ads", "static no.ads", "transaction", "transaction"}));
    EXPECT_EQ(statistics->InAppPurchasesCount(), 3);

    // A subscription renews in every granted state; only a purchase counts.
    trace.clear();
    Succeed(weekly, S::Restored);
    weekly->TryBuy();
    Succeed(weekly, S::Purchased);
    // The restored and the purchased answer leave the same three lines. No "static" line appears,
    // so a listener on the static purchase event does not hear of subscriptions.
    EXPECT_EQ(trace, (std::vector<std::string>{"bought sub.week", "subscription", "transaction", "bought sub.week",
                                               "subscription", "transaction"}));
    // Three purchases were counted before. The restored week adds none and the bought one adds
    // one, which makes 4.
    EXPECT_EQ(statistics->InAppPurchasesCount(), 4);
}

TEST_F(ShopManagerTest, ReplayedAndUnsolicitedAnswersGrantNothingAndARefusedPurchaseFails) {
    ReceiveAll();
    struct Case {
        const char* what;
        ShopItem* item;
        bool pending;
        S state;
        bool granted;
        bool failed;  // a refused answer ends the pending purchase as failed
    };
    // A consumable is granted only while its purchase is pending and never as restored, a
    // non-consumable may be restored unasked, and state Failed grants neither. The rows share one
    // shop, so their order matters: both refused no-ads rows run before the row that grants it.
    const Case cases[] = {
        {"an unsolicited consumable success", coins, false, S::Purchased, false, false},
        {"a restored consumable", coins, true, S::Restored, false, true},
        {"a success in state Failed", noAds, true, S::Failed, false, true},
        {"a consumable success in state Failed", coins, true, S::Failed, false, true},
        {"an unsolicited success in state Failed", noAds, false, S::Failed, false, false},
        {"a restored non-consumable", noAds, false, S::Restored, true, false},
        {"a pending consumable", coins, true, S::RePurchased, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace.clear();
        if (c.pending) shop->PurchaseProduct(c.item);
        Succeed(c.item, c.state);
        // Granted or refused, an answer must clear the pending mark, or the product could not be
        // bought again.
        EXPECT_FALSE(shop->IsPending(c.item));
        const bool granted = std::find(trace.begin(), trace.end(), "bought " + c.item->shopItemID) != trace.end();
        EXPECT_EQ(granted, c.granted);
        const bool failed = std::find(trace.begin(), trace.end(), "failed " + c.item->shopItemID) != trace.end();
        EXPECT_EQ(failed, c.failed);
        // The transaction event comes last even for a refused answer, so a listener waiting for
        // the end of a purchase is released in each row.
        EXPECT_EQ(trace.back(), "transaction");
    }
    const auto names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "purchase_no_ads"), 0);  // restored: no purchase event
    log->Contains(LogType::Warning, "Purchase answer not granted");
}

TEST_F(ShopManagerTest, AFailureEndsOnlyItsOwnPurchase) {
    ReceiveAll();
    shop->PurchaseProduct(coins);
    shop->PurchaseProduct(coins);  // the same product while pending: dropped
    shop->PurchaseProduct(noAds);
    // Three requests but two store calls: pending purchases are kept per product, so the second
    // coins request is dropped while no-ads still goes out.
    EXPECT_EQ(Calls(KXStoreStandIn::PurchaseProduct).size(), 2u);
    KXStoreManager::PurchaseFailed(coins->ProductID().c_str(), "");
    // The failure callback raises the item's failed event alone. No transaction line follows,
    // unlike a refused success answer.
    EXPECT_EQ(trace, std::vector<std::string>{"failed coins.pack.small"});
    EXPECT_FALSE(shop->IsPending(coins));
    EXPECT_TRUE(shop->IsPending(noAds));
    Succeed(noAds, S::Purchased);
    EXPECT_TRUE(CustomPrefs::GetBool("is_no_ads_bought"));
}

TEST_F(ShopManagerTest, RestoreCallsItsCallbackOnce) {
    std::vector<bool> answers;
    int restored = 0;
    ShopManager::OnPurchasesRestored() += Action<>([&] { ++restored; });
    shop->RestorePurchases(Action<bool>([&](bool ok) { answers.push_back(ok); }));
    EXPECT_EQ(Calls(KXStoreStandIn::RestorePurchases).size(), 1u);
    KXStoreManager::RestoreComplete(true);
    KXStoreManager::RestoreComplete(false);
    // The first answer uses up the callback, so the later false never reaches it. The restored
    // event is raised for both answers, even the one with false.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(restored, 2);
}

}  // namespace
