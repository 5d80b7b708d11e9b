/*
 * Checks the subscriber's daily reward and the reminders by moving the test clock and reading the
 * components back. The reward count is the number of whole days between the last reward date and
 * the checked date, and a claim moves the last date on by that many days. Setting that date also
 * sets the subscriber reminder. Reminders reach the registered list once registration is on,
 * whether a test switches it on or a gift claim does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flight/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "progression/GiftManager.h"
#include "progression/NotificationManager.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "progression/SubscriptionManager.h"
#include "screens/DailyGiftScreen.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class SubscriberPerksTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        statistics = GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        notifications = GameObject::Create("Notifications")->AddComponent<NotificationManager>();
        subscription = GameObject::Create("Subscription")->AddComponent<SubscriptionManager>();
    }

    static void Later(double hours) { Clock::Advance(TimeSpan::FromHours(hours)); }

    StatisticsManager* statistics = nullptr;
    NotificationManager* notifications = nullptr;
    SubscriptionManager* subscription = nullptr;
};

TEST_F(SubscriberPerksTest, TheFirstDayIsDueAtOnceThenEveryWholeDay) {
    // No reward date has been set, so one reward is due at once. Reading the count does not use it
    // up; a claim does, and the next day then runs from the moment of the claim.
    EXPECT_EQ(subscription->SubscriptionRewardCount(), 1);
    EXPECT_EQ(notifications->Requests(), std::vector<LocalNotificationType>{LocalNotificationType::SubscriptionReward});
    EXPECT_EQ(subscription->SubscriptionRewardCount(), 1) << "still due until claimed";
    subscription->ClaimReward();
    EXPECT_EQ(subscription->NextSubscriptionRewardDate(), DateTime::UtcNow() + TimeSpan::FromDays(1));
    EXPECT_EQ(subscription->SubscriptionRewardCount(), 0);
    // 23.9 hours hold no whole day; 0.2 more make 24.1 and bring the next reward.
    Later(23.9);
    EXPECT_EQ(subscription->SubscriptionRewardCount(), 0);
    Later(0.2);
    EXPECT_EQ(subscription->SubscriptionRewardCount(), 1);
}

TEST_F(SubscriberPerksTest, AClaimPaysPastEveryDueDayAndKeepsThePartDay) {
    const DateTime now = DateTime::UtcNow();
    // 53 hours are two whole days and 5 hours. The claim moves the date on by 48 hours, not up to
    // now, so the 5 hours count towards the next day and 24 - 5 = 19 hours remain.
    subscription->SetLastSubscriptionRewardDate(now - TimeSpan::FromHours(53));
    EXPECT_EQ(subscription->SubscriptionRewardCount(), 2);
    subscription->ClaimReward();
    EXPECT_EQ(subscription->LastSubscriptionRewardDate(), now - TimeSpan::FromHours(5));
    EXPECT_EQ(subscription->NextSubscriptionRewardDate(), now + TimeSpan::FromHours(19));
    Later(18.9);
    EXPECT_EQ(subscription->SubscriptionRewardCount(), 0);
    Later(0.2);
    EXPECT_EQ(subscription->SubscriptionRewardCount(), 1);
}

TEST_F(SubscriberPerksTest, AClockSetBackGivesNoNewReward) {
    const DateTime now = DateTime::UtcNow();
    subscription->SetLastSubscriptionRewardDate(now - TimeSpan::FromHours(12));
    // The stored real time holds the checked date at now although the clock goes back three days.
    // That is 12 hours after the last reward, so nothing is due and a claim must leave the date
    // alone.
    statistics->SetLastRealUtcTime(now);
    Later(-72);
    EXPECT_EQ(subscription->CheckedDate(), now);
    EXPECT_EQ(subscription->SubscriptionRewardCount(), 0);
    subscription->ClaimReward();
    EXPECT_EQ(subscription->LastSubscriptionRewardDate(), now - TimeSpan::FromHours(12));
}

TEST_F(SubscriberPerksTest, TheMembershipTypeDropsTheWord) {
    // Each occurrence of the word is cut out and the rest stays, so the second name ends up with
    // two dots side by side.
    EXPECT_EQ(SubscriptionManager::MembershipType("diamond_week"), "_week");
    EXPECT_EQ(SubscriptionManager::MembershipType("sub.diamond.diamond_year"), "sub.._year");
    EXPECT_EQ(SubscriptionManager::MembershipType(""), "simple");
    EngineTest::engine->RunFrames(1);
    EXPECT_EQ(subscription->ReportedMembershipType(), "simple") << "no shop: nothing held";
}

TEST_F(SubscriberPerksTest, CoinsForDayFollowTheFloor) {
    subscription->coinsForDay = 1000;
    EXPECT_EQ(subscription->CoinsForDay(), 1000);
    EXPECT_EQ(subscription->GemsForDay(), 100);
}

// [SECTION] Reminders

TEST_F(SubscriberPerksTest, EarlyRemindersMoveToTheMorning) {
    // An hour before 10 becomes 10 while minutes and seconds stay, so 07:45:12 turns into
    // 10:45:12, not 10:00:00.
    const struct {
        DateTime in;
        DateTime out;
    } cases[] = {
        {DateTime(2026, 3, 10, 7, 45, 12), DateTime(2026, 3, 10, 10, 45, 12)},
        {DateTime(2026, 3, 10, 0, 5, 0), DateTime(2026, 3, 10, 10, 5, 0)},
        {DateTime(2026, 3, 10, 10, 0, 0), DateTime(2026, 3, 10, 10, 0, 0)},
        {DateTime(2026, 3, 10, 22, 30, 0), DateTime(2026, 3, 10, 22, 30, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(NotificationManager::VerifyDate(c.in), c.out);
}

TEST_F(SubscriberPerksTest, NothingIsHandedOverBeforeRegistration) {
    notifications->UpdateDefaultNotifications();
    notifications->UpdateNotification(LocalNotificationType::SubscriptionReward);
    EXPECT_TRUE(notifications->Registered().empty());
}

TEST_F(SubscriberPerksTest, TheDailyReminderFallsOnThirtyMornings) {
    notifications->SetIsRegisteredForNotifications(true);
    notifications->UpdateNotification(LocalNotificationType::Daily);
    const auto& all = notifications->Registered();
    ASSERT_EQ(all.size(), 30u);
    // The run starts tomorrow, not today, so entry 0 is tomorrow at 10:00 and entry 29 the
    // thirtieth morning.
    const DateTime first = DateTime::Today().AddDays(1).AddHours(10);
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].fireDate, first.AddDays(static_cast<double>(i)));
        EXPECT_EQ(all[i].key, "notifications.daily.key");
        EXPECT_TRUE(all[i].body == "notifications.daily.text0" || all[i].body == "notifications.daily.text1");
        // The id equals the text and there are two texts, so the thirty entries share at most two
        // ids and differ by date.
        EXPECT_EQ(all[i].id, all[i].body);
    }
    notifications->DisableNotifications();
    notifications->UpdateNotification(LocalNotificationType::Daily);
    EXPECT_EQ(all.size(), 30u) << "disabled: nothing more";
}

TEST_F(SubscriberPerksTest, TheSubscriberReminderFollowsTheRewardDate) {
    notifications->SetIsRegisteredForNotifications(true);
    const DateTime next = subscription->NextSubscriptionRewardDate();
    // No update call follows: setting the reward date must by itself register the reminder, one
    // day after that date.
    subscription->SetLastSubscriptionRewardDate(DateTime(2026, 2, 1, 15, 0, 0, DateTimeKind::Utc));
    ASSERT_EQ(notifications->Registered().size(), 1u);
    EXPECT_EQ(notifications->Registered()[0].fireDate, DateTime(2026, 2, 2, 15, 0, 0, DateTimeKind::Utc));
    EXPECT_NE(next, notifications->Registered()[0].fireDate);
}

TEST_F(SubscriberPerksTest, TheOfflineReminderOnlyWhenTheOfflinePopupIsAllowed) {
    auto* proposals = GameObject::Create("Proposals")->AddComponent<ProposalManager>();
    // One match is too few and two are enough. The 3600 seconds put the reminder one hour ahead,
    // before the morning rule is applied.
    proposals->minMatchesForOfflinePopup = 2;
    proposals->maxDelayForOfflinePopup = 3600.0f;
    notifications->SetIsRegisteredForNotifications(true);
    // Counts by key, because a suspend can register other kinds of reminder too.
    const auto offline = [&] {
        int n = 0;
        for (const auto& r : notifications->Registered()) n += r.key == "notifications.maxofflineearned.key";
        return n;
    };
    statistics->SetMatchesCount(1);
    GameManager::OnGameSuspend().Invoke(true, false, TimeSpan());
    EXPECT_EQ(offline(), 0);
    statistics->SetMatchesCount(2);
    GameManager::OnGameSuspend().Invoke(true, false, TimeSpan());
    ASSERT_EQ(offline(), 1);
    EXPECT_EQ(notifications->Registered().back().fireDate,
              NotificationManager::VerifyDate(DateTime::Now().AddHours(1)));
    // With the first argument false, the newest entry is the daily reminder, not the offline one.
    GameManager::OnGameSuspend().Invoke(false, false, TimeSpan());
    EXPECT_EQ(notifications->Registered().back().key, "notifications.daily.key");
}

TEST_F(SubscriberPerksTest, TheThirdMatchGiftClaimRegistersAfterAMoment) {
    statistics->SetMatchesCount(2);
    DailyGiftScreen::OnGiftClaimed().Invoke();
    // Registration comes some frames after the claim, so its absence proves something here just
    // because the same 60 frames have passed.
    EngineTest::engine->RunFrames(60);
    EXPECT_FALSE(notifications->IsRegisteredForNotifications());
    statistics->SetMatchesCount(3);
    DailyGiftScreen::OnGiftClaimed().Invoke();
    EXPECT_FALSE(notifications->IsRegisteredForNotifications());
    EngineTest::engine->RunFrames(60);
    EXPECT_TRUE(notifications->IsRegisteredForNotifications());
    EXPECT_FALSE(notifications->Registered().empty());
}

}  // namespace
