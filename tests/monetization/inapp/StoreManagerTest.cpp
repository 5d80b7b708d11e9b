/*
 * Exercises the store manager from its catalogue to its results, with the Java side replaced by a
 * call log and the store's answers fed in through KXStoreManager. Most tests go through Start,
 * which initialises the manager with three items and turns each event into a line of text in one
 * shared list, so a single comparison checks content, count and order together. Since nothing
 * answers by itself, a purchase or restore stays pending until the test delivers its end. The
 * remaining tests check catalogue validation, tier prices and the settings that build a catalogue.
 * An attribution class reached by reflection records which purchases are reported.
 */
#include <string>
#include <vector>

#include "host/Reflection/ReflectionHelper.h"
#include "monetization/KXStoreManager.h"
#include "monetization/inapp/KXStoreSettings.h"
#include "monetization/inapp/StoreManager.h"
#include "platform/android/JavaCallLog.h"
#include "platform/android/KXToolset.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

using namespace Modules::General::InAppPurchase;
using engine::android::JavaCallLog;
using engine::android::KXToolset;

namespace attribution {

// Stands in for an attribution module, registered under a name of its own.
struct FakeAppsFlyer {
    // Static, so it outlives a single test; SetUp empties it, and tests clear it again before
    // counting.
    static inline std::vector<std::string> purchases;
    static std::string Uid() { return "af-user"; }
    // Joins the six arguments with bars so that one string checks them all, and an empty argument
    // shows as two bars side by side.
    static void LogPurchase(std::string productId, std::string currency, std::string price, std::string transaction,
                            std::string data, std::string signature) {
        purchases.push_back(productId + "|" + currency + "|" + price + "|" + transaction + "|" + data + "|" +
                            signature);
    }
    static void LogEvent(std::string, std::string) {}
};

// This namespace and name form the text by which the test looks the class up, so the two must
// change together.
inline auto DescribeType(Modules::Trellis::TypeTag<FakeAppsFlyer>) {
    return Modules::Trellis::TypeSpec<FakeAppsFlyer>("Tests.Attribution", "FakeAppsFlyer");
}
// The wrapper finds methods by these strings and not by their C++ names: Uid answers under
// KXAppsFlyerGetAppsFlyerUID, which is how AppId comes to return af-user.
inline auto DescribeMembers(Modules::Trellis::TypeTag<FakeAppsFlyer>) {
    using namespace Modules::Trellis::Reflection;
    return MembersOf<FakeAppsFlyer>()
        .StaticMethod("KXAppsFlyerGetAppsFlyerUID", &FakeAppsFlyer::Uid)
        .StaticMethod("LogPurchase", &FakeAppsFlyer::LogPurchase)
        .StaticMethod("LogEvent", &FakeAppsFlyer::LogEvent);
}
// Registration covers the whole test program, but under a different name than Modules.AppsFlyer,
// so Start still meets the warning about the unresolved class.
TRELLIS_REGISTER_MEMBERS(FakeAppsFlyer);

}  // namespace attribution

namespace {

// The record holds raw pointers, so the product id is kept in a static string that lives on after
// the return. The next call overwrites it: use each record before making another. The transaction
// pointer is passed through as it is, so it must outlive the record too.
KXPurchaseCallbackInfo Record(const std::string& productId, KXTransactionState state, const char* transaction = "t1") {
    static std::string keep;
    keep = productId;
    return KXPurchaseCallbackInfo{keep.c_str(), "", transaction, static_cast<std::int32_t>(state), 0};
}

class StoreManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        attribution::FakeAppsFlyer::purchases.clear();
        // One item of each type, made anew for every test so that no status or handler carries
        // over from an earlier one.
        coins = Item("coins", "p.coins", 1, StoreItemType::Consumable);
        noAds = Item("noAds", "p.noads", 2, StoreItemType::NonConsumable);
        weekly = Item("weekly", "p.weekly", 3, StoreItemType::Subscription);
    }
    static StoreItemPtr Item(const char* id, const char* product, int tier, StoreItemType type) {
        return std::make_shared<StoreItem>(id, product, tier, type);
    }
    // Subscribes after Initialize, so whatever is raised during initialisation is not in the event
    // list. The handlers capture the fixture, and their lines begin with the source that raised
    // them.
    StoreManager& Start() {
        StoreManager& manager = StoreManager::Instance();
        manager.Initialize({coins, noAds, weekly});
        EXPECT_TRUE(log->Contains(engine::LogType::Warning, "Failed to resolve class Modules.AppsFlyer."));
        manager.PurchaseComplete += [this](const PurchaseItemResult& r) { events.push_back("manager " + Text(r)); };
        manager.RestorePurchasesComplete += [this](const RestorePurchasesResult& r) {
            std::string ids;
            // Every id is followed by a comma: two items give "coins,weekly," and none gives an
            // empty tail, as in "restored Ok ".
            for (const auto& item : r.StoreItems) ids += item->Identifier() + ",";
            events.push_back("restored " + engine::EnumToString(r.ResultCode) + " " + ids);
        };
        // An item's line names it twice, as in "item coins coins Ok -". The first name was
        // captured at subscription and the second comes from the result, so an event raised on the
        // wrong item would show.
        for (const auto& item : manager.GetStoreItems()) {
            // The handlers live in the item: they name it, never hold it.
            item->PurchaseComplete += [this, id = item->Identifier()](const PurchaseItemResult& r) {
                events.push_back("item " + id + " " + Text(r));
            };
            item->PurchaseRestored += [this, id = item->Identifier()](const PurchaseItemResult& r) {
                events.push_back("item restored " + id + " " + Text(r));
            };
        }
        return manager;
    }
    // A dash marks a result without a message, which keeps it apart from a message that is present
    // but empty.
    static std::string Text(const PurchaseItemResult& r) {
        return r.storeItem->Identifier() + " " + engine::EnumToString(r.ResultCode) + " " + r.Message.value_or("-");
    }
    PurchaseItemCallback Callback() {
        return [this](const PurchaseItemResult& r) { events.push_back("callback " + Text(r)); };
    }
    static std::vector<engine::android::JavaCall> Calls(const char* method) {
        return JavaCallLog::CallsOf(KXToolset::StoreClass, method);
    }

    StoreItemPtr coins, noAds, weekly;
    std::vector<std::string> events;
};

TEST_F(StoreManagerTest, InitialisingSetsUpTheBridgeAndSendsThePayloadWithoutAnAttributionModule) {
    engine::Application::SetVersion("2.3.1");
    Start();
    ASSERT_EQ(Calls("KXStoreManagerSetSubscriptions").size(), 1u);
    // Subscriptions and consumables are announced separately. The non-consumable noAds appears in
    // neither list, yet all three products are requested further down.
    EXPECT_EQ(std::get<engine::android::JavaStringArray>(Calls("KXStoreManagerSetSubscriptions")[0].args[0]),
              (engine::android::JavaStringArray{"p.weekly"}));
    EXPECT_EQ(std::get<engine::android::JavaStringArray>(Calls("KXStoreManagerSetConsumableProducts")[0].args[0]),
              (engine::android::JavaStringArray{"p.coins"}));
    auto payload = Calls("KXStoreManagerSetDeveloperPayload");
    ASSERT_EQ(payload.size(), 1u);
    // Compared as exact text, so the order of the keys matters as well. Without an attribution
    // module a fixed id is sent in its place, and the values not known here are sent as empty
    // strings.
    EXPECT_EQ(std::get<std::string>(payload[0].args[0]),
              R"({"advertising_id":"","app_version":"2.3.1","appsflyer_id":"0123456789","os_version":""})");
    EXPECT_EQ(std::get<engine::android::JavaStringArray>(Calls("KXStoreManagerRequestProducts")[0].args[0]),
              (engine::android::JavaStringArray{"p.coins", "p.noads", "p.weekly"}));
    // Requesting is not enough to make an item current; it stays Outdated until the store answers
    // for it.
    for (const auto& item : StoreManager::Instance().GetStoreItems())
        EXPECT_EQ(item->Status(), StoreItemStatus::Outdated);

    // The inner catch checks the message and throws again, so the outer macro can check the type.
    EXPECT_THROW(
        {
            try {
                StoreManager::Instance().Initialize({});
            } catch (const engine::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "StoreManager is already initialized.");
                throw;
            }
        },
        engine::InvalidOperationException);

    // Without the attribution module purchases still complete.
    StoreManager::Instance().PurchaseItem("coins", Callback());
    KXStoreManager::PurchaseSuccessful(Record("p.coins", KXTransactionState::Purchased));
    // Fixes the order of notification: the item first, then the manager, and the caller's callback
    // last.
    EXPECT_EQ(events, (std::vector<std::string>{"item coins coins Ok -", "manager coins Ok -", "callback coins Ok -"}));
}

TEST_F(StoreManagerTest, ProductAnswersMarkTheItemAndUnknownOnesAreLogged) {
    StoreManager& manager = Start();
    std::vector<std::string> heard;
    manager.ItemDataReceived += [&heard](const StoreItemPtr& item) {
        heard.push_back(item->Identifier() + " " + engine::EnumToString(item->Status()));
    };
    KXStoreManager::ReceiveProduct("p.coins", true);
    KXStoreManager::ReceiveProduct("p.noads", false);
    KXStoreManager::ReceiveProduct("p.other", true);
    // A known product is announced whether or not it is available; the flag only decides between
    // Actual and Invalid. The unknown p.other raises no event and is just logged.
    EXPECT_EQ(heard, (std::vector<std::string>{"coins Actual", "noAds Invalid"}));
    EXPECT_TRUE(
        log->Contains(engine::LogType::Error, "Product with id = p.other is not registered in the IAP service."));

    // An empty request sends nothing and leaves the items as they are.
    const auto before = Calls("KXStoreManagerRequestProducts").size();
    // The spelled-out vector types pick the overload, by item or by identifier; bare braces would
    // not say which.
    manager.RequestItemsData(std::vector<StoreItemPtr>{});
    // The unknown identifier is logged and dropped, which leaves an empty request, so nothing is
    // sent in this case either.
    manager.RequestItemsData(std::vector<std::string>{"missing"});
    EXPECT_EQ(Calls("KXStoreManagerRequestProducts").size(), before);
    // The earlier answer survives: a request that sends nothing must not turn the status back to
    // Outdated.
    EXPECT_EQ(coins->Status(), StoreItemStatus::Actual);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "An item with id 'missing' is not registered."));
}

TEST_F(StoreManagerTest, OneExclusiveOperationAtATime) {
    StoreManager& manager = Start();
    std::vector<std::string> restores;
    // Nothing completes this restore until RestoreComplete is called below, so both following
    // operations meet it running.
    manager.RestorePurchases([&restores](const RestorePurchasesResult& r) {
        restores.push_back(engine::EnumToString(r.ResultCode) + " " + r.Message.value_or("-"));
    });
    // A purchase during the restore is refused; the restore goes on.
    manager.PurchaseItem(coins, Callback());
    EXPECT_TRUE(Calls("KXStoreManagerPurchaseProduct").empty());
    manager.RestorePurchases([&restores](const RestorePurchasesResult& r) {
        restores.push_back(engine::EnumToString(r.ResultCode) + " " + r.Message.value_or("-"));
    });
    KXStoreManager::RestoreComplete(true);
    // A refused purchase is told to its own callback alone. The item and manager events stay
    // silent, because no purchase took place.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "callback coins InvalidState Cannot start this operation while another is in progress.",
                          "restored Ok "}));
    // The second restore is answered first, since its refusal comes at once while the first still
    // waits. The refused callback does not replace the pending one, which receives Ok.
    EXPECT_EQ(restores, (std::vector<std::string>{
                            "InvalidState Cannot start this operation while another is in progress.", "Ok -"}));
    EXPECT_TRUE(manager.CanStartExclusiveOperation());

    // A success for another product leaves the pending purchase pending.
    events.clear();
    manager.PurchaseItem(noAds, Callback());
    // Matching goes by product id: p.coins does not belong to the pending p.noads, so no event is
    // raised and the operation stays locked.
    KXStoreManager::PurchaseSuccessful(Record("p.coins", KXTransactionState::Purchased));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(manager.CanStartExclusiveOperation());
    // The matching failure ends the purchase along the same path as a success, with the same order
    // of notification.
    KXStoreManager::PurchaseFailed("p.noads", "");
    EXPECT_EQ(events, (std::vector<std::string>{"item noAds noAds Failed -", "manager noAds Failed -",
                                                "callback noAds Failed -"}));
    // A null item is a caller's mistake and throws, unlike a refusal, which is reported through
    // the callback.
    EXPECT_THROW(manager.PurchaseItem(StoreItemPtr(), Callback()), engine::ArgumentNullException);
}

TEST_F(StoreManagerTest, ARestoreCollectsTheRecordsThatSucceeded) {
    StoreManager& manager = Start();
    // An empty callback is allowed; the outcome is still raised as an event.
    manager.RestorePurchases({});
    KXStoreManager::PurchaseSuccessful(Record("p.coins", KXTransactionState::Restored));
    // A failed record is announced on its item, but does not enter the list of restored items.
    KXStoreManager::PurchaseSuccessful(Record("p.noads", KXTransactionState::Failed));
    KXStoreManager::PurchaseSuccessful(Record("p.weekly", KXTransactionState::Restored));
    KXStoreManager::PurchaseSuccessful(Record("p.unknown", KXTransactionState::Restored));
    // The overall result and the collected items are independent: the restore ends as Failed and
    // still hands over coins and weekly.
    KXStoreManager::RestoreComplete(false);
    EXPECT_EQ(events, (std::vector<std::string>{"item restored coins coins Ok -", "item restored noAds noAds Failed -",
                                                "item restored weekly weekly Ok -", "restored Failed coins,weekly,"}));
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "An item with product id 'p.unknown' is not registered."));
    // A restore end without a restore is ignored.
    KXStoreManager::RestoreComplete(true);
    // Four events came from the restore: three items and its end. The extra end adds none, and the
    // unknown product added none either.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(StoreManagerTest, OnlyAPurchasedItemThatIsNoSubscriptionIsReportedForAttribution) {
    StoreManager& manager = Start();
    // The text has the form of a type name, a comma and an assembly name; the part before the
    // comma must match the registered description.
    manager.SetAppsFlyer(std::make_shared<AppsFlyerReflectionWrapper>("Tests.Attribution.FakeAppsFlyer, Tests"));
    EXPECT_EQ(manager.AppsFlyer()->AppId(), "af-user");
    struct Case {
        StoreItemPtr item;
        KXTransactionState state;
        bool reported;
    };
    // Reporting needs both conditions: the state Purchased and a type other than Subscription. The
    // last row has the right state but the wrong type, while rows three and four have the right
    // type but the wrong state.
    const Case cases[] = {{coins, KXTransactionState::Purchased, true},
                          {noAds, KXTransactionState::Purchased, true},
                          {coins, KXTransactionState::Restored, false},
                          {coins, KXTransactionState::Failed, false},
                          {weekly, KXTransactionState::Purchased, false}};
    for (const Case& c : cases) {
        attribution::FakeAppsFlyer::purchases.clear();
        // A purchase has to be pending before its record arrives, so each round starts one.
        // Completing it frees the manager for the next round.
        manager.PurchaseItem(c.item, {});
        KXStoreManager::PurchaseSuccessful(Record(c.item->ProductId(), c.state, "tx"));
        EXPECT_EQ(attribution::FakeAppsFlyer::purchases.size(), c.reported ? 1u : 0u) << c.item->Identifier();
    }
    manager.PurchaseItem(coins, {});
    attribution::FakeAppsFlyer::purchases.clear();
    KXStoreManager::PurchaseSuccessful(Record("p.coins", KXTransactionState::Purchased, "tx9"));
    // Product and transaction are filled in, while currency, price, data and signature are empty:
    // no product data was received before this purchase.
    EXPECT_EQ(attribution::FakeAppsFlyer::purchases, (std::vector<std::string>{"p.coins|||tx9||"}));
}

TEST_F(StoreManagerTest, TierPricesFollowTheTable) {
    struct Case {
        int tier;
        float price;
        bool error;
    };
    // Zero and negative tiers are free without an error. The rows sit at the edges: 50 gives
    // 49.99, and from 51 on the prices rise in larger steps. Tier 76 is a gap between 75 and 77,
    // and 88 lies past the last tier. Both give 999.99 with an error, the same price as the valid
    // tier 87, so only the log tells them apart.
    const Case cases[] = {{0, 0.0f, false},     {-3, 0.0f, false},    {1, 0.99f, false},   {50, 49.99f, false},
                          {51, 54.99f, false},  {75, 229.99f, false}, {76, 999.99f, true}, {77, 239.99f, false},
                          {87, 999.99f, false}, {88, 999.99f, true}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(StoreItem::GetTierPrice(c.tier), c.price) << c.tier;
        EXPECT_EQ(log->Contains(engine::LogType::Error, "Failed to get price from tier."), c.error) << c.tier;
        // Without clearing, the error logged for tier 76 would still be found when tier 77 is
        // checked.
        log->Clear();
    }
    EXPECT_FLOAT_EQ(Item("x", "y", 50, StoreItemType::Consumable)->TierPrice(), 49.99f);
}

TEST_F(StoreManagerTest, CatalogueChecksAndLookUps) {
    struct Case {
        std::vector<StoreItemPtr> items;
        const char* error;
    };
    // The third row repeats both ids and expects the identifier message, which fixes which of the
    // two checks speaks first. A null error marks a catalogue that must be accepted.
    const Case cases[] = {
        {{Item("a", "p1", 1, StoreItemType::Consumable), Item("a", "p2", 1, StoreItemType::Consumable)},
         "Item with identifer 'a' already exists."},
        {{Item("a", "p1", 1, StoreItemType::Consumable), Item("b", "p1", 1, StoreItemType::Consumable)},
         "Item with product id 'p1' already exists."},
        {{Item("a", "p1", 1, StoreItemType::Consumable), Item("a", "p1", 1, StoreItemType::Consumable)},
         "Item with identifer 'a' already exists."},
        {{Item("a", "p1", 1, StoreItemType::Consumable), Item("b", "p2", 1, StoreItemType::Consumable)}, nullptr},
    };
    for (const Case& c : cases) {
        if (!c.error) {
            EXPECT_NO_THROW(StoreManager::CheckStoreItems(c.items));
            continue;
        }
        try {
            StoreManager::CheckStoreItems(c.items);
            // Reached only when nothing was thrown; the missing message is printed to show which
            // row it was.
            ADD_FAILURE() << c.error;
        } catch (const engine::ArgumentException& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // Has to come before Start: Instance alone creates the manager without initialising it, and
    // that is the state being checked.
    EXPECT_THROW(StoreManager::Instance().AssertManagerInitialized(), engine::InvalidOperationException);
    EXPECT_THROW(StoreItem(std::nullopt, "p", 1, StoreItemType::Consumable), engine::ArgumentNullException);
    EXPECT_THROW(StoreItem("i", std::nullopt, 1, StoreItemType::Consumable), engine::ArgumentNullException);

    StoreManager& manager = Start();
    // An empty identifier is simply not found and gives null, whereas a missing one is refused
    // when an item is built.
    EXPECT_EQ(manager.GetStoreItem(""), nullptr);
    EXPECT_EQ(manager.GetStoreItems(StoreItemType::Consumable), (std::vector<StoreItemPtr>{coins}));
    EXPECT_EQ(manager.GetStoreItemByProductId("p.weekly"), weekly);
}

TEST_F(StoreManagerTest, AnEmptyCatalogueEntryIsLeftOutAndTheRestSells) {
    // The check passes over null entries, so they do not count as duplicates of each other or as
    // errors.
    EXPECT_NO_THROW(StoreManager::CheckStoreItems({nullptr, coins}));
    StoreManager& manager = StoreManager::Instance();
    // Initialises directly instead of through Start, so no item or manager handlers are attached
    // and the final list holds only the callback's line.
    manager.Initialize({nullptr, coins, nullptr, weekly});
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "StoreManager: 2 empty catalogue entries left out."));
    EXPECT_EQ(manager.GetStoreItems(), (std::vector<StoreItemPtr>{coins, weekly}));
    // The remaining items keep their order, and no empty id stands in for the entries left out.
    EXPECT_EQ(std::get<engine::android::JavaStringArray>(Calls("KXStoreManagerRequestProducts")[0].args[0]),
              (engine::android::JavaStringArray{"p.coins", "p.weekly"}));
    // Requests tolerate a null among the items as well, so a caller may pass on the same list it
    // initialised with.
    manager.RequestItemsData(std::vector<StoreItemPtr>{nullptr, coins});
    manager.PurchaseItem("coins", Callback());
    KXStoreManager::PurchaseSuccessful(Record("p.coins", KXTransactionState::Purchased));
    EXPECT_EQ(events, (std::vector<std::string>{"callback coins Ok -"}));
}

TEST_F(StoreManagerTest, SettingsBuildTheCatalogueOnceFromEntriesWithAnAndroidId) {
    // Must be set before the first call of StoreItems: the identifier goes into each product id,
    // and the list is built once.
    engine::Application::SetIdentifier("com.example.game");
    using S = KXStoreSettings::SubscriptionType;
    KXStoreSettings& settings = KXStoreSettings::Instance();
    // The second id is for iOS and the third for Android. The entry iosOnly has an empty Android
    // id and is left out, so four entries make three items.
    settings.storeItemsSettings = {{"coins", "ios.c", "c1", 1, StoreItemType::Consumable, S::None},
                                   {"iosOnly", "ios.x", "", 2, StoreItemType::Consumable, S::None},
                                   {"monthly", "ios.m", "m1", 5, StoreItemType::Subscription, S::Monthly},
                                   {"yearly", "ios.y", "y1", 9, StoreItemType::Subscription, S::Yearly}};
    const auto& items = KXStoreSettings::StoreItems();
    ASSERT_EQ(items.size(), 3u);
    // Application identifier, then ".iap.", then the entry's Android id: "com.example.game" and
    // "c1" give "com.example.game.iap.c1".
    EXPECT_EQ(items[0]->ProductId(), "com.example.game.iap.c1");
    // Compares addresses: a second call must return the same list and not a fresh copy.
    EXPECT_EQ(&KXStoreSettings::StoreItems(), &items);
    EXPECT_EQ(KXStoreSettings::SubscriptionStoreItemsIDs(),
              (std::vector<std::string>{"com.example.game.iap.m1", "com.example.game.iap.y1"}));
    // Just coins remains, since iosOnly never became an item.
    EXPECT_EQ(KXStoreSettings::NonSubscriptionItems().size(), 1u);
    EXPECT_EQ(KXStoreSettings::GetSubscriptionStoreItem(S::Yearly)->Identifier(), "yearly");
    // No entry has a weekly period, and the look-up answers null, so callers must check before
    // using the item.
    EXPECT_EQ(KXStoreSettings::GetSubscriptionStoreItem(S::Weekly), nullptr);
    EXPECT_EQ(KXStoreSettings::GetStoreItemSubscriptionType("monthly"), S::Monthly);
    EXPECT_EQ(KXStoreSettings::GetStoreItemSubscriptionType("nothing"), S::None);
}

}  // namespace
