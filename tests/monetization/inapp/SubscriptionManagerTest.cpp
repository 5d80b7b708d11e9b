/*
 * Checks how the manager counts the reward days that are due from a subscription start and one
 * stored date. The tests go through the manager's calls and then read the stored date directly, so
 * both the count and the record behind it are pinned down. Asking writes the date the first time,
 * and claiming moves it forward by whole days.
 */
#include "framework/CustomPrefs.h"
#include "framework/Services.h"
#include "monetization/inapp/SubscriptionManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/DateTime.h"
#include "support/EngineTest.h"

using Modules::General::InAppPurchase::SubscriptionManager;

namespace {

class SubscriptionManagerTest : public testsupport::EngineTest {
protected:
    static constexpr const char* kKey = "subscription_reward_date";
};

TEST_F(SubscriptionManagerTest, WithoutASubscriptionNoDayIsDueAndNothingIsStored) {
    SubscriptionManager manager;
    EXPECT_EQ(manager.SubscriptionDaysForReward(), 0);
    EXPECT_FALSE(manager.IsRewardPopupAvailable());
    manager.ClaimReward();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kKey));
    // Unreadable stored text counts as no date.
    engine::PlayerPrefs::SetString(kKey, "not a date");
    EXPECT_EQ(manager.SubscriptionDaysForReward(), 0);
}

TEST_F(SubscriptionManagerTest, TheFirstAskCountsTheStartDayAndLaterAsksKeepItDueUntilClaimed) {
    SubscriptionManager manager;
    const engine::DateTime now = engine::DateTime::Now();
    // The five extra hours keep the start off a day boundary, so the test's own running time
    // cannot tip the count.
    const engine::DateTime start = now.AddDays(-3).AddHours(-5);
    manager.SetSubscriptionStartSource([start] { return std::optional<engine::DateTime>(start); });
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kKey)) << "written only when asked";
    EXPECT_EQ(manager.SubscriptionDaysForReward(), 4);
    // One day before the start lies 4 days 5 hours back, which gives the 4 whole days expected
    // above.
    EXPECT_EQ(CustomPrefs::GetDateTime(kKey), start.AddDays(-1));
    // A second ask before the claim (a popup that could not show) loses no day.
    EXPECT_EQ(manager.SubscriptionDaysForReward(), 4);
    EXPECT_TRUE(manager.IsRewardPopupAvailable());
    manager.ClaimReward();
    // The claim adds the 4 days to the stored date instead of storing the current time, so the 5
    // leftover hours still count towards the next day.
    EXPECT_EQ(CustomPrefs::GetDateTime(kKey), start.AddDays(3));
    EXPECT_EQ(manager.SubscriptionDaysForReward(), 0);
    manager.ClaimReward();
    EXPECT_EQ(CustomPrefs::GetDateTime(kKey), start.AddDays(3));
}

TEST_F(SubscriptionManagerTest, InstanceIsTheRegisteredServiceElseAPlainOne) {
    auto plain = SubscriptionManager::Instance();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(SubscriptionManager::Instance(), plain);
}

}  // namespace
