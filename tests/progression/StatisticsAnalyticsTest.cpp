/*
 * Checks how StatisticsManager counts active days, returns and purchases, and which analytics
 * events it sends. Suspend and background events are raised by hand, and time is moved with Clock
 * or by storing earlier dates; comparing against DateTime::Now() relies on the clock standing
 * still in between. Sent events are read back from Analytics::RecordedEvents. The analytics
 * fixture builds on the days fixture and switches to a release build, because a development build
 * neither sends nor counts.
 */
#include <string>
#include <vector>

#include "flight/GameManager.h"
#include "framework/CustomPrefs.h"
#include "monetization/PurchaseCallbackInfo.h"
#include "platform/core/Debug.h"
#include "platform/device/Analytics.h"
#include "platform/time/Clock.h"
#include "progression/GamePrefs.h"
#include "progression/ShopItemSubscription.h"
#include "progression/StatisticsManager.h"
#include "support/EngineTest.h"
#include "world/BackgroundManager.h"

using namespace engine;

namespace {

class StatisticsDaysTest : public testsupport::EngineTest {
protected:
    // Called inside each test and not in SetUp, so that stored values can be written before the
    // manager starts and reads them.
    StatisticsManager* Make() { return GameObject::Create("Statistics")->AddComponent<StatisticsManager>(); }
};

TEST_F(StatisticsDaysTest, AnActiveDayNeedsAWholeDayToPass) {
    auto* stats = Make();
    stats->CheckActiveDays();
    EXPECT_EQ(stats->LastActiveDay(), DateTime::Now());  // first time: now

    struct Case {
        double hoursAgo;
        bool renewed;
    };
    // 23 hours are too few and 25 are enough. Exactly 24 also renews, so the limit itself belongs
    // to the new day.
    for (const Case c : {Case{23, false}, Case{25, true}, Case{24, true}}) {
        SCOPED_TRACE(c.hoursAgo);
        const DateTime before = DateTime::Now().AddHours(-c.hoursAgo);
        stats->SetLastActiveDay(before);
        // Set again for each row, since a renewed day ends the cooldown and an unrenewed one must
        // leave it running.
        stats->SetIsSubscribeOnCooldown(true);
        // The report of going to the background is enough to run the active day check.
        GameManager::OnGameSuspend().Invoke(true, false, TimeSpan());
        EXPECT_EQ(stats->LastActiveDay(), c.renewed ? DateTime::Now() : before);
        EXPECT_EQ(stats->IsSubscribeOnCooldown(), !c.renewed);
    }
}

TEST_F(StatisticsDaysTest, ReturnsAreCountedPerDaySinceTheFirstLaunch) {
    auto* stats = Make();  // first launch now; no run yet, so returns are counted
    // 74 hours are three whole days and two spare hours, so the day number is 3.
    Clock::Advance(TimeSpan::FromHours(3 * 24 + 2));
    GameManager::OnGameSuspend().Invoke(false, false, TimeSpan());
    EXPECT_EQ(stats->DayForCurrentDayReturnCount(), 3);
    EXPECT_EQ(stats->CurrentDayReturnCount(), 1);
    GameManager::OnGameSuspend().Invoke(true, false, TimeSpan());  // entering the background counts nothing
    GameManager::OnGameSuspend().Invoke(false, false, TimeSpan());
    EXPECT_EQ(stats->CurrentDayReturnCount(), 2);
    // Now 98 hours have passed, which is day 4. The count belongs to one day and starts again at 1
    // when the day number changes.
    Clock::Advance(TimeSpan::FromDays(1));
    GameManager::OnGameSuspend().Invoke(false, false, TimeSpan());
    EXPECT_EQ(stats->DayForCurrentDayReturnCount(), 4);
    EXPECT_EQ(stats->CurrentDayReturnCount(), 1);

    // With the flag off a return is no longer counted, and the old count of 1 stays.
    stats->SetIsNeedSendRetentionEvents(false);
    GameManager::OnGameSuspend().Invoke(false, false, TimeSpan());
    EXPECT_EQ(stats->CurrentDayReturnCount(), 1);
}

TEST_F(StatisticsDaysTest, AFirstLaunchInTheFutureCountsAsDayZero) {
    // Stored before Make, so the manager finds a first launch time and keeps it instead of taking
    // the present moment.
    CustomPrefs::SetDateTime(GamePrefs::FIRST_LAUNCH_TIME, DateTime::Now().AddDays(5));
    CustomPrefs::SetBool(GamePrefs::IS_NEED_SEND_RETENTION_EVENTS, true);
    auto* stats = Make();
    stats->CheckRetentionEvents(false);
    // The launch lies five days ahead, which would give a negative day number. It is held at 0,
    // and the return still counts.
    EXPECT_EQ(stats->DayForCurrentDayReturnCount(), 0);
    EXPECT_EQ(stats->CurrentDayReturnCount(), 1);
}

class StatisticsAnalyticsTest : public StatisticsDaysTest {
protected:
    void SetUp() override {
        StatisticsDaysTest::SetUp();
        Debug::SetDebugBuild(false);  // analytics only leave release builds
    }
    // Gives only the names, in the order they were sent, for tests that do not care about
    // parameters.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : Analytics::RecordedEvents()) names.push_back(e.name);
        return names;
    }
    // A plain ShopItem, for purchases that are not subscriptions. The tier sets its price.
    ShopItem* Item(std::string id, int tier) {
        auto* item = GameObject::Create("Item")->AddComponent<ShopItem>();
        item->shopItemID = std::move(id);
        item->priceTier = tier;
        return item;
    }
    ShopItemSubscription* Subscription(SubscriptionItemType type) {
        auto* item = GameObject::Create("Subscription")->AddComponent<ShopItemSubscription>();
        item->shopItemID = "sub";
        item->priceTier = 10;
        item->subscriptionType = type;
        return item;
    }
};

TEST_F(StatisticsAnalyticsTest, AFirstLocationVisitIsSentOnce) {
    auto* stats = Make();
    // Seven changes give four events. The repeated TundraLocation is already unlocked, and
    // StartLocation and Cosmos have no unlock to send.
    for (auto type : {BackgroundType::TundraLocation, BackgroundType::TundraLocation, BackgroundType::StartLocation,
                      BackgroundType::Cosmos, BackgroundType::ColonyLocation, BackgroundType::IceArcticLocation,
                      BackgroundType::CastellanLocation}) {
        BackgroundManager::OnBackgroundChanged().Invoke(type);
    }
    // The names differ from the enum: TundraLocation is sent as forest and ColonyLocation as
    // village.
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"unlocked_forest", "unlocked_village", "unlocked_ice", "unlocked_castellan"}));
    EXPECT_TRUE(stats->IsBackgroundUnlockedByType(BackgroundType::ColonyLocation));
}

TEST_F(StatisticsAnalyticsTest, SimpleEventsNeedTheEngineBitAndAName) {
    auto* stats = Make();
    // Dropped like the next one, because the type lacks the engine bit. The third call has a
    // suitable type but an empty name, so only "c" gets through.
    stats->SendSimpleEvent("a", AnalyticsType::Firebase);
    stats->SendSimpleEvent("b", AnalyticsType::AppsFlyer);
    stats->SendSimpleEvent("", AnalyticsType::DefaultGame);
    stats->SendSimpleEvent("c", AnalyticsType::Engine);
    stats->SetMatchesCount(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "matches_count"}));
    // The last event is the matches_count sent by SetMatchesCount, and it carries no parameters,
    // not even the new count.
    EXPECT_TRUE(Analytics::RecordedEvents().back().parameters.empty());
}

TEST_F(StatisticsAnalyticsTest, GameEventsCarryTheirParametersWithTheirTypes) {
    CustomPrefs::SetInt(GamePrefs::MATCHES_COUNT, 7);
    CustomPrefs::SetInt(GamePrefs::SESSIONS_COUNT, 2);
    CustomPrefs::SetFloat(GamePrefs::MINUTES_IN_GAME, 1.5f);
    auto* stats = Make();
    const StatisticsManager::EventParameters given = {{"ignored", std::string("x")}};
    // With true as last argument the given parameters are replaced, not extended: "ignored" does
    // not arrive, and the match count and minutes do.
    stats->SendGameEvent("with_defaults", &given, true);
    stats->SendGameEvent("as_given", &given, false);
    stats->SendGameEvent("bare", nullptr, false);
    stats->SendEngineEvent("engine");
    stats->SendEnterBankEvent("menu");

    const auto events = Analytics::RecordedEvents();
    ASSERT_EQ(events.size(), 5u);
    // The value's type is part of the comparison: the count has to be a 64-bit integer and the
    // minutes a double. 1.5 is exact in both float widths, so the conversion adds no error.
    EXPECT_EQ(events[0].parameters,
              (AnalyticsParameters{{"matches_count", std::int64_t(7)}, {"minutes_in_game", double(1.5f)}}));
    EXPECT_EQ(events[1].parameters, given);
    EXPECT_TRUE(events[2].parameters.empty());
    EXPECT_EQ(events[3].name, "engine");
    EXPECT_EQ(events[4].name, "enter_bank");
    // This event calls the count match_number where the defaults say matches_count, so the two
    // sets of names cannot be shared.
    EXPECT_EQ(events[4].parameters, (AnalyticsParameters{{"placement", std::string("menu")},
                                                         {"match_number", std::int64_t(7)},
                                                         {"minutes_in_game", double(1.5f)},
                                                         {"session_number", std::int64_t(2)}}));
}

TEST_F(StatisticsAnalyticsTest, TheFirstThreeCountedPurchasesAreNamed) {
    auto* stats = Make();
    auto* pack = Item("coins.small", 5);
    const PurchaseCallbackInfo bought{pack->ProductID(), KXTransactionState::Purchased};
    // The fourth purchase has no name of its own and sends nothing, yet the counter and the sum
    // still move on.
    for (int i = 0; i < 4; ++i) stats->SendPurchaseEvents(pack, bought);

    EXPECT_EQ(Names(), (std::vector<std::string>{"purchase_first", "purchase_second", "purchase_third"}));
    // The event reports the full product id with the bundle prefix, not the short shopItemID.
    EXPECT_EQ(std::get<std::string>(Analytics::RecordedEvents()[0].parameters.at("product_id")),
              "com.polarbat.penguinlaunch.iap.coins.small");
    EXPECT_EQ(stats->PurchasesCountWithoutWeekSubscription(), 4);
    EXPECT_FLOAT_EQ(stats->SpendBucksWithoutWeekSubscription(), 4 * 4.99f);  // the fourth adds its price too
}

TEST_F(StatisticsAnalyticsTest, OnlyPurchasesAndRenewalsOutsideTheWeeklySubscriptionCount) {
    struct Case {
        const char* what;
        int kind;  // 0 plain item, else the subscription's type
        KXTransactionState state;
        bool counts;
    };
    // The same state counts differently by kind: a renewal counts for a yearly subscription but
    // not for a plain item, and a weekly one counts in neither state. Restored and failed answers
    // add nothing.
    const Case cases[] = {
        {"plain bought", 0, KXTransactionState::Purchased, true},
        {"plain restored", 0, KXTransactionState::Restored, false},
        {"plain renewed", 0, KXTransactionState::RePurchased, false},
        {"plain failed", 0, KXTransactionState::Failed, false},
        {"weekly bought", 1, KXTransactionState::Purchased, false},
        {"weekly renewed", 1, KXTransactionState::RePurchased, false},
        {"monthly bought", 2, KXTransactionState::Purchased, true},
        {"yearly renewed", 3, KXTransactionState::RePurchased, true},
        {"yearly restored", 3, KXTransactionState::Restored, false},
    };
    auto* stats = Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the count before each row, so 1 or 0 is this row's own result. One manager serves
        // all rows because it reads the counters from the store each time.
        CustomPrefs::DeleteAll();
        ShopItem* item = c.kind == 0 ? Item("pack", 1) : Subscription(static_cast<SubscriptionItemType>(c.kind));
        stats->SendPurchaseEvents(item, {item->ProductID(), c.state});
        EXPECT_EQ(stats->PurchasesCountWithoutWeekSubscription(), c.counts ? 1 : 0);
    }
    // The call itself is the check: a null item must be taken without a crash.
    stats->SendPurchaseEvents(nullptr, {"x", KXTransactionState::Purchased});
}

TEST_F(StatisticsAnalyticsTest, ADevelopmentBuildSendsAndCountsNothing) {
    // Undoes the release setting from SetUp before the manager is made.
    Debug::SetDebugBuild(true);
    auto* stats = Make();
    EXPECT_FALSE(stats->IsEventsSendAvailable());
    stats->SetMatchesCount(1);
    stats->SendGameEvent("x", nullptr, true);
    stats->SendEnterBankEvent("menu");
    BackgroundManager::OnBackgroundChanged().Invoke(BackgroundType::TundraLocation);
    auto* pack = Item("pack", 3);
    stats->SendPurchaseEvents(pack, {pack->ProductID(), KXTransactionState::Purchased});
    EXPECT_TRUE(Analytics::RecordedEvents().empty());
    // The build check guards the counters too, so test purchases do not change the number or the
    // sum.
    EXPECT_EQ(stats->PurchasesCountWithoutWeekSubscription(), 0);
    EXPECT_FLOAT_EQ(stats->SpendBucksWithoutWeekSubscription(), 0);
}

// The rows sit where the steps change: up to tier 50 the checked prices are the tier less a cent,
// while 51 already costs 54.99. Tier 76 is a gap between 75 and 77 and gives 0, as do tiers below
// 1 and above 87.
TEST(ShopItemPriceTest, TiersConvertToUsDollars) {
    const struct {
        int tier;
        float usd;
    } cases[] = {{1, 0.99f},    {50, 49.99f},  {51, 54.99f},  {60, 99.99f}, {70, 179.99f}, {75, 229.99f}, {76, 0.0f},
                 {77, 239.99f}, {80, 399.99f}, {87, 999.99f}, {0, 0.0f},    {88, 0.0f},    {-3, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ShopItem::ConvertTierToUSD(c.tier), c.usd) << c.tier;
}

}  // namespace
