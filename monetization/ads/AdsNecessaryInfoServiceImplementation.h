#pragma once
#include <memory>

#include "framework/IPrivacyManager.h"
#include "framework/IStatisticsManager.h"
#include "host/Ioc/EventAggregator.h"
#include "monetization/ads/IAdvertisingNecessaryInfo.h"

namespace Modules::General::InAppPurchase {
class StoreManager;
}

namespace Modules::Advertising {

// The player's state for the advertising manager, answered from the
// framework's own privacy, statistics and store services. Each service is
// looked up on use until found, then kept and listened to once. Main
// thread only.
class AdsNecessaryInfoServiceImplementation final : public General::Abstraction::IAdvertisingNecessaryInfo {
public:
    AdsNecessaryInfoServiceImplementation() = default;
    ~AdsNecessaryInfoServiceImplementation() override;
    AdsNecessaryInfoServiceImplementation(const AdsNecessaryInfoServiceImplementation&) = delete;
    AdsNecessaryInfoServiceImplementation& operator=(const AdsNecessaryInfoServiceImplementation&) = delete;

    engine::Event<>& OnPurchasesListUpdate() override { return onPurchasesListUpdate; }
    // False without a privacy manager.
    bool IsPersonalDataDeleted() const override;
    engine::Event<>& OnPersonalDataDeletingDetect() override { return onPersonalDataDeletingDetect; }
    // −1 without a statistics service.
    int CurrentPlayerLevel() const override;
    engine::Event<int>& OnPlayerLevelUpdate() override { return onPlayerLevelUpdate; }

    // The store manager, listened to from its first read.
    General::InAppPurchase::StoreManager* StoreManager() const;

private:
    General::Abstraction::IPrivacyManager* PrivacyManager() const;
    General::Abstraction::IStatisticsManager* StatisticsManager() const;
    void StatisticsManager_OnCurrentLevelChanged(int level);

    engine::Event<> onPurchasesListUpdate;
    engine::Event<> onPersonalDataDeletingDetect;
    engine::Event<int> onPlayerLevelUpdate;

    mutable std::shared_ptr<General::Abstraction::IPrivacyManager> privacyManager;
    mutable std::shared_ptr<General::Abstraction::IStatisticsManager> statisticsManager;
    mutable General::InAppPurchase::StoreManager* storeManager = nullptr;
    mutable std::shared_ptr<Trellis::Ioc::ISubscriptionToken> privacySubscription;
    // Handlers that outlive this object do nothing.
    std::shared_ptr<AdsNecessaryInfoServiceImplementation*> self =
        std::make_shared<AdsNecessaryInfoServiceImplementation*>(this);
};

}  // namespace Modules::Advertising
