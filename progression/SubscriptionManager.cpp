/*
 * Keeps the daily reward date of a subscription and reports which subscription is held. The reward
 * side rests on one stored date: SubscriptionRewardCount counts the whole days since it, and
 * ClaimReward moves it forward by that many, both by CheckedDate. On the reporting side, Start
 * checks at once and Update repeats the check at an interval, comparing the held item's id with
 * the one stored by an earlier check.
 */
#include "progression/SubscriptionManager.h"

#include <algorithm>
#include <cmath>

#include "framework/CustomPrefs.h"
#include "platform/core/Time.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/time/TimeSpan.h"
#include "progression/GamePrefs.h"
#include "progression/NotificationManager.h"
#include "progression/ShopItem.h"
#include "progression/ShopManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeManager.h"

ENGINE_REGISTER_COMPONENT(SubscriptionManager);

namespace {
int WholeDaysBetween(engine::DateTime from, engine::DateTime to) {
    // Cuts toward zero: 1.9 days give 1 and -0.5 gives 0. The result is negative once the first
    // date is a full day or more ahead.
    return static_cast<int>(std::trunc((to - from).TotalDays()));
}
}  // namespace

void SubscriptionManager::Start() { CheckActiveSubscription(true); }

void SubscriptionManager::Update() {
    checkSubscriptionTimer += engine::Time::deltaTime();
    if (checkSubscriptionTimer < CHECK_ACTIVE_SUBSCRIPTION_INTERVAL) return;
    checkSubscriptionTimer = 0.0f;
    CheckActiveSubscription(false);
}

engine::DateTime SubscriptionManager::CheckedDate() const {
    const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (!statistics) return engine::DateTime::UtcNow();
    const engine::DateTime real = statistics->RealUtcTime();
    const engine::DateTime last = statistics->LastRealUtcTime();
    // With 12:00 stored and 10:00 read now, the answer is 12:00, so setting the clock back does
    // not lower the day count.
    if (last != engine::DateTime::MinValue && last > real) return last;
    return real;
}

int SubscriptionManager::CoinsForDay() const {
    const UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    const int average = upgrades ? static_cast<int>(upgrades->AverageUpgradesPrice()) : 0;
    // The daily coins grow with the upgrade prices but do not fall below the configured amount:
    // with 1000 configured, an average of 1250.7 gives 1250 and one of 800 gives 1000.
    return std::max(coinsForDay, average);
}

engine::DateTime SubscriptionManager::LastSubscriptionRewardDate() const {
    return CustomPrefs::GetDateTime(GamePrefs::SUBSCRIPTION_REWARD_DATE, engine::DateTime::MinValue);
}

void SubscriptionManager::SetLastSubscriptionRewardDate(engine::DateTime value) {
    CustomPrefs::SetDateTime(GamePrefs::SUBSCRIPTION_REWARD_DATE, value);
    if (NotificationManager* notifications = NotificationManager::InstanceIfExist())
        notifications->UpdateNotification(LocalNotificationType::SubscriptionReward);
}

engine::DateTime SubscriptionManager::NextSubscriptionRewardDate() const {
    return LastSubscriptionRewardDate() + engine::TimeSpan::FromDays(1);
}

int SubscriptionManager::SubscriptionRewardCount() {
    const engine::DateTime now = CheckedDate();
    const engine::DateTime rewardDate = LastSubscriptionRewardDate();
    if (rewardDate != engine::DateTime::MinValue) return WholeDaysBetween(rewardDate, now);
    // The held subscription starts with this first count, its first day due
    // at once. Stored a day back, that day stays due until it is claimed: a
    // popup that could not show then does not lose it.
    const engine::DateTime paidUpTo = now - engine::TimeSpan::FromDays(1);
    SetLastSubscriptionRewardDate(paidUpTo);
    return WholeDaysBetween(paidUpTo, now);
}

void SubscriptionManager::ClaimReward() {
    const engine::DateTime rewardDate = LastSubscriptionRewardDate();
    const int days = rewardDate == engine::DateTime::MinValue ? 0 : WholeDaysBetween(rewardDate, CheckedDate());
    if (days <= 0) return;
    // Moves on by whole days from the old date, not to the present, so the part of a day already
    // passed is kept. With Monday 10:00 stored and a claim on Wednesday at 15:00, two days are
    // claimed, Wednesday 10:00 is stored and the next is due on Thursday at 10:00. The coins and
    // gems are not added here.
    SetLastSubscriptionRewardDate(rewardDate + engine::TimeSpan::FromDays(days));
}

std::string SubscriptionManager::LastActiveSubscription() const {
    return CustomPrefs::GetString(GamePrefs::LAST_ACTIVE_SUBSCRIPTION, "");
}
void SubscriptionManager::SetLastActiveSubscription(const std::string& value) {
    CustomPrefs::SetString(GamePrefs::LAST_ACTIVE_SUBSCRIPTION, value);
}
bool SubscriptionManager::LastActiveSubscriptionDataSent() const {
    return CustomPrefs::GetBool(GamePrefs::SUBSCRIPTION_WAS_ACTIVATED, false);
}
void SubscriptionManager::SetLastActiveSubscriptionDataSent(bool value) {
    CustomPrefs::SetBool(GamePrefs::SUBSCRIPTION_WAS_ACTIVATED, value);
}

std::string SubscriptionManager::MembershipType(const std::string& shopItemId) {
    if (shopItemId.empty()) return NO_SUBSCRIPTION_STRING;
    std::string value = shopItemId;
    const std::string word = SHOP_ITEM_ID_FIRST_SUBSTRING;
    // An id of "diamond_x" becomes "_x", and one that is just "diamond" becomes empty, not
    // "simple".
    for (auto at = value.find(word); at != std::string::npos; at = value.find(word, at)) value.erase(at, word.size());
    return value;
}

ShopItem* SubscriptionManager::HeldSubscription() {
    ShopManager* shop = ShopManager::InstanceIfExist();
    return shop ? shop->ShopItemByType(heldSubscriptionType) : nullptr;
}

void SubscriptionManager::CheckActiveSubscription(bool isFirstCheck) {
    const ShopItem* held = HeldSubscription();
    const std::string id = held ? held->ShopItemID() : std::string();
    const bool changed = id != LastActiveSubscription();
    if (changed) SetLastActiveSubscription(id);
    // The first check reports even an unchanged id, because reportedMembershipType starts empty in
    // each run while the id is stored.
    if (!isFirstCheck && !changed) return;
    reportedMembershipType = MembershipType(id);
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SetUserProperty(MembershipPropertyName, reportedMembershipType);
}
