#pragma once
#include "host/TypeInfo.h"

namespace Modules::General::InAppPurchase {

// Daily rewards for subscribers: how many reward days are due.
class ISubscriptionManager {
public:
    virtual ~ISubscriptionManager() = default;
    virtual int SubscriptionDaysForReward() = 0;
    virtual bool IsRewardPopupAvailable() = 0;
    virtual void ClaimReward() = 0;
};

inline auto DescribeType(Trellis::TypeTag<ISubscriptionManager>) {
    return Trellis::TypeSpec<ISubscriptionManager>("Modules.General.InAppPurchase", "ISubscriptionManager");
}

}  // namespace Modules::General::InAppPurchase
