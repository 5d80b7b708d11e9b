/*
 * Works out how many subscriber-reward days are due and records claims through one date in
 * CustomPrefs. Asking and claiming share that date: the first ask with none stored derives it from
 * the subscription start, and a claim moves it forward. No count is kept in memory, so each answer
 * depends on the stored date and the clock.
 */
#include "monetization/inapp/SubscriptionManager.h"

#include <exception>

#include "framework/CustomPrefs.h"
#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "platform/core/StaticState.h"

namespace Modules::General::InAppPurchase {

INIT_QUEUE_REGISTER_SERVICE(SubscriptionManager);

namespace {

std::shared_ptr<ISubscriptionManager>& cached() {
    static std::shared_ptr<ISubscriptionManager> instance;
    static engine::StaticReset reset{"InAppPurchase::SubscriptionManager", [] { instance.reset(); }};
    return instance;
}

int WholeDaysSince(engine::DateTime date) { return (engine::DateTime::Now() - date).Days(); }

}  // namespace

std::shared_ptr<ISubscriptionManager> SubscriptionManager::Instance() {
    auto& instance = cached();
    // Whichever instance is found first stays cached until the static reset, so a service
    // registered later is not picked up.
    if (!instance) instance = Services::GetService<ISubscriptionManager>();
    if (!instance) instance = std::make_shared<SubscriptionManager>();
    return instance;
}

std::optional<engine::DateTime> SubscriptionManager::StoredRewardDate() {
    try {
        engine::DateTime date = CustomPrefs::GetDateTime(SUBSCRIPTION_REWARD_DATE, engine::DateTime::MinValue);
        if (date == engine::DateTime::MinValue) return std::nullopt;
        return date;
    } catch (const std::exception&) {
        return std::nullopt;  // text that is no date counts as none
    }
}

int SubscriptionManager::SubscriptionDaysForReward() {
    if (std::optional<engine::DateTime> stored = StoredRewardDate()) return WholeDaysSince(*stored);
    std::optional<engine::DateTime> start = subscriptionStart ? subscriptionStart() : std::nullopt;
    if (!start) return 0;
    // The first day is due at once. Stored a day back, it stays due on every
    // later ask until it is claimed, instead of only on this first one.
    const engine::DateTime paidUpTo = start->AddDays(-1);
    CustomPrefs::SetDateTime(SUBSCRIPTION_REWARD_DATE, paidUpTo);
    return WholeDaysSince(paidUpTo);
}

void SubscriptionManager::ClaimReward() {
    std::optional<engine::DateTime> stored = StoredRewardDate();
    if (!stored) {
        // Asking for the count also stores the starting date, which is why it is read again below.
        if (SubscriptionDaysForReward() == 0) return;
        stored = StoredRewardDate();
        if (!stored) return;
    }
    // With 1 March 10:00 stored and 3 March 09:00 now, one whole day is claimed and 2 March 10:00
    // is stored; the other 23 hours count towards the next day.
    const int days = WholeDaysSince(*stored);
    CustomPrefs::SetDateTime(SUBSCRIPTION_REWARD_DATE, stored->AddDays(days));
}

}  // namespace Modules::General::InAppPurchase
