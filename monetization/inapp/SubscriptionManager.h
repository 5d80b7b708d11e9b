#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "framework/ISubscriptionManager.h"
#include "framework/init/InitQueueServiceAttribute.h"
#include "host/TypeInfo.h"
#include "platform/time/DateTime.h"

namespace Modules::General::InAppPurchase {

// Counts the subscriber-reward days from the last claimed date. The start
// of the player's current subscription comes from its owner; without one
// no day is due and nothing is stored.
class SubscriptionManager final : public ISubscriptionManager {
public:
    static constexpr const char* SUBSCRIPTION_REWARD_DATE = "subscription_reward_date";

    using SubscriptionStartSource = std::function<std::optional<engine::DateTime>()>;

    // The one registered in the service locator, else a new one; cached.
    static std::shared_ptr<ISubscriptionManager> Instance();

    // Whole days since the stored date; with none stored, the current
    // subscription's start is stored first and the count is one more.
    int SubscriptionDaysForReward() override;
    bool IsRewardPopupAvailable() override { return SubscriptionDaysForReward() > 0; }
    // Moves the stored date on by the whole days elapsed, keeping its time of day.
    void ClaimReward() override;

    void SetSubscriptionStartSource(SubscriptionStartSource source) { subscriptionStart = std::move(source); }

private:
    // None when nothing readable is stored.
    static std::optional<engine::DateTime> StoredRewardDate();

    SubscriptionStartSource subscriptionStart;
};

struct OnSubscriptionPopupVisibilityChange {
    bool isOn = false;
};

inline auto DescribeType(Trellis::TypeTag<SubscriptionManager>) {
    return Trellis::TypeSpec<SubscriptionManager>("Modules.General.InAppPurchase", "SubscriptionManager")
        .Implements<ISubscriptionManager>();
}
inline InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<SubscriptionManager>) {
    return InitializationQueue::InitQueueServiceAttribute(10, Trellis::TypeOf<ISubscriptionManager>(), {});
}

}  // namespace Modules::General::InAppPurchase
